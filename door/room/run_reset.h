// One reset of a whole door run for the room: the door I/O layer's
// (ResetDoorRun), the room's tables, the actions, this node's presence
// and the ghosts watched. Start-up and the tests use the same reset.
#pragma once

namespace door {

void ResetRoomRun();

}  // namespace door
