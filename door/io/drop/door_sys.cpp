#include "door/io/drop/door_sys.h"

#include <algorithm>

#include "door/io/door_state.h"
#include "door/io/drop/drop_lines.h"
#include "door/io/drop/name_split.h"
#include "door/io/text_util.h"

namespace door {

namespace {

// "COM1:" without "COM" and without the character after the digit.
std::string PortText(std::string_view line) {
    std::string text(line.substr(std::min<size_t>(3, line.size())));
    if (text.size() >= 2) text.erase(1, 1);
    return text;
}

}  // namespace

void ReadDoorSys() {
    DropLines file = OpenDropLines("Opening \"DOOR.SYS\".", "DOOR.SYS", "Cannot load DOOR.SYS");
    Door.ComPort = Low8(DecimalOr0(PortText(file.Line(1))));
    Door.LocalMode = Door.ComPort == 0;
    Door.BaudRate = static_cast<uint32_t>(DecimalOr0(file.Line(5)));
    // Line 36 is the caller's alias in the 52-line file; a short or blank
    // one leaves the full name of line 10.
    const std::string alias = TrimRight(file.Line(36));
    NameSplit(Door.UseAlias && !alias.empty() ? alias : file.Line(10), Door.FirstName, Door.LastName);
    Door.SecurityLevel = Low16(DecimalOr0(file.Line(15)));
    Door.TimeAllowed = Low16(DecimalOr0(file.Line(19)));
    const std::string& graphics = file.Line(20);
    Door.GraphicsMode = graphics == "GR" ? 3 : graphics == "RIP" ? kRipGraphics : kPlainText;
}

}  // namespace door
