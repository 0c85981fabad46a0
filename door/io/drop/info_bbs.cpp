#include "door/io/drop/info_bbs.h"

#include "door/io/door_state.h"
#include "door/io/drop/drop_lines.h"
#include "door/io/drop/name_split.h"
#include "door/io/text_util.h"

namespace door {

void ReadInfoBbs() {
    DropLines file = OpenDropLines("Opening file \"info.bbs\"", "INFO.BBS", "Error in opening \"info.bbs\"");
    NameSplit(CutTo(file.Line(1), 25), Door.FirstName, Door.LastName);
    Door.BaudRate = static_cast<uint32_t>(DecimalOr0(file.Line(2)));
    Door.ComPort = Low8(DecimalOr0(file.Line(3)));
    Door.SecurityLevel = Low16(DecimalOr0(file.Line(4)));
    Door.LocalMode = UpperCase(file.Line(5)) == "TRUE";
    Door.TimeAllowed = Low16(DecimalOr0(file.Line(7)));
    Door.GraphicsMode = file.Line(8) == "TRUE" ? kAnsiGraphics : kPlainText;
}

}  // namespace door
