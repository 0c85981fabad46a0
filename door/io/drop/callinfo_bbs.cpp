#include "door/io/drop/callinfo_bbs.h"

#include "door/io/door_state.h"
#include "door/io/drop/drop_lines.h"
#include "door/io/drop/name_split.h"
#include "door/io/text_util.h"

namespace door {

namespace {

// The port as the board writes it, "COM2"; a bare "2" reads the same.
int32_t PortNumber(std::string_view line) {
    std::string text = UpperCase(line);
    if (text.rfind("COM", 0) == 0) text.erase(0, 3);
    return DecimalOr0(text);
}

}  // namespace

void ReadCallinfoBbs() {
    DropLines file =
        OpenDropLines("Opening file \"Callinfo.bbs\".", "CALLINFO.BBS", "Error in opening \"Callinfo.bbs\"");
    NameSplit(file.Line(1), Door.FirstName, Door.LastName);
    Door.SecurityLevel = Low16(DecimalOr0(file.Line(4)));
    Door.TimeAllowed = Low16(DecimalOr0(file.Line(5)));
    Door.GraphicsMode = UpperCase(file.Line(6)) == "COLOR" ? kAnsiGraphics : kPlainText;
    Door.LocalMode = UpperCase(file.Line(28)) != "REMOTE";
    Door.ComPort = Low8(PortNumber(file.Line(29)));
    Door.BaudRate = static_cast<uint32_t>(DecimalOr0(file.Line(31)));
}

}  // namespace door
