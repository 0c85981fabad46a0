#include "door/io/drop/jumper_dat.h"

#include "door/io/door_state.h"
#include "door/io/drop/drop_lines.h"

namespace door {

void ReadJumperDat() {
    Door.LocalMode = false;
    Door.SecurityLevel = 0;
    DropLines file = OpenDropLines("Opening JUMPER.DAT", "JUMPER.DAT", "Cannot open JUMPER.DAT");
    Door.FirstName = file.Line(5);
    Door.LastName = file.Line(6);
    Door.TimeAllowed = Low16(DecimalOr0(file.Line(8)));
    Door.ComPort = Low8(DecimalOr0(file.Line(9)));
    if (Door.ComPort == 0) Door.LocalMode = true;
    Door.BaudRate = static_cast<uint32_t>(DecimalOr0(file.Line(10)));
    if (Door.BaudRate == 0) Door.LocalMode = true;
    const std::string& ibm = file.Line(15);
    const std::string& ansi = file.Line(16);
    Door.GraphicsMode = kPlainText;
    if (ansi == "TRUE")
        Door.GraphicsMode = kAnsiGraphics;
    else if (ibm == "TRUE" && ansi == "FALSE")
        Door.GraphicsMode = kPcGraphics;
}

}  // namespace door
