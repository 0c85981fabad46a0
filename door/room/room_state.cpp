#include "door/room/room_state.h"

#include "door/io/run_reset.h"
#include "door/room/actions_load.h"
#include "door/room/ghosts.h"
#include "door/room/presence.h"

namespace door {

RoomState Room;

void ResetRoomRun() {
    ResetDoorRun();
    Room = RoomState{};
    for (ActionRecord& record : ActionTable) record = ActionRecord{};
    ActionCount = 0;
    ResetPresence();
    ResetGhosts();
}

int OwnWindow() { return Room.RoomCount <= 2 ? 2 : Room.RoomCount; }

}  // namespace door
