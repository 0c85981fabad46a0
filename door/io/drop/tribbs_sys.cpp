#include "door/io/drop/tribbs_sys.h"

#include "door/io/door_state.h"
#include "door/io/drop/drop_lines.h"
#include "door/io/drop/name_split.h"

namespace door {

void ReadTribbsSys() {
    Door.LocalMode = false;
    Door.SecurityLevel = 0;
    DropLines file = OpenDropLines("Opening TRIBBS.SYS", "TRIBBS.SYS", "Cannot open TRIBBS.SYS");
    NameSplit(file.Line(2), Door.FirstName, Door.LastName);
    // The level decides which actions the caller is offered.
    Door.SecurityLevel = Low16(DecimalOr0(file.Line(4)));
    Door.GraphicsMode = file.Line(6) == "Y" ? kAnsiGraphics : kPlainText;
    Door.TimeAllowed = Low16(DecimalOr0(file.Line(7)));
    Door.NodeNumber = Low8(DecimalOr0(file.Line(11)));
    Door.ComPort = Low8(DecimalOr0(file.Line(12)));
    if (Door.ComPort == 0) Door.LocalMode = true;
    Door.BaudRate = static_cast<uint32_t>(DecimalOr0(file.Line(13)));
    if (Door.BaudRate == 0) Door.LocalMode = true;
    uint32_t locked = static_cast<uint32_t>(DecimalOr0(file.Line(14)));
    Door.BaudRate = locked;
    Door.LockedBaud = locked;
    if (locked == 0) Door.LocalMode = true;
}

}  // namespace door
