#include "door/io/drop/sfdoors_dat.h"

#include "door/io/door_state.h"
#include "door/io/drop/drop_lines.h"
#include "door/io/drop/name_split.h"
#include "door/io/text_util.h"

namespace door {

void ReadSfdoorsDat() {
    DropLines file = OpenDropLines("Opening \"SFDOORS.DAT\".", "SFDOORS.DAT", "Cannot load SFDOORS.DAT");
    NameSplit(file.Line(2), Door.FirstName, Door.LastName);
    Door.BaudRate = static_cast<uint32_t>(DecimalOr0(file.Line(5)));
    Door.ComPort = Low8(DecimalOr0(file.Line(6)));
    // A rate of 0 is the sysop's local session, whatever port the board names.
    Door.LocalMode = Door.BaudRate == 0 || Door.ComPort == 0;
    Door.TimeAllowed = Low16(DecimalOr0(file.Line(7)));
    Door.GraphicsMode = UpperCase(file.Line(10)) == "TRUE" ? kAnsiGraphics : kPlainText;
    Door.SecurityLevel = Low16(DecimalOr0(file.Line(11)));
}

}  // namespace door
