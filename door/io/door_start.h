// Bringing the door I/O layer up: the door start-up in its fixed order
// (start values, control file, drop file, port, RIPscrip query), and the
// RIPscrip query itself.
#pragma once

#include <string_view>

namespace door {

// The control file's first pass, applied to Door by the configuration layer.
using ControlFileLoader = void (*)(std::string_view controlFileName);

// The start values DoorStart gives before anything is read: the local ANSI
// interpreter, the key input, and the DoorState fields the start owns.
void ResetDoorStart();

void DoorStart(std::string_view controlFileName, ControlFileLoader loadControlFile);
bool DetectRip();

}  // namespace door
