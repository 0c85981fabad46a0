// The opening sequence: non-ANSI callers turned away, the title screen, and
// room entry or the room-full screen.
#pragma once

namespace door {

void OpenRoom();

}  // namespace door
