// What a room pass that moved nothing does: it gives the processor back
// until something concerns this node (a key, a byte from the caller, a room
// file of its own changing) or the clock's next second, watches the
// caller's connection (a hang-up in a quiet room is noticed at once), and
// keeps the sysop's clock running.
#pragma once

namespace door {

void RoomIdle();

}  // namespace door
