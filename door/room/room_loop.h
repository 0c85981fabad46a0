// The part of the door run that happens in the room: actions loaded, the
// opening sequence, the room loop and the goodbye screen.
#pragma once

namespace door {

// Steps 14 to 18 of the start-up and the leaving sequence; returns for the final exit.
void RunRoom();

}  // namespace door
