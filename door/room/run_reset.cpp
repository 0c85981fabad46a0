#include "door/room/run_reset.h"

#include "door/io/run_reset.h"
#include "door/room/actions_load.h"
#include "door/room/ghosts.h"
#include "door/room/presence.h"
#include "door/room/room_state.h"

namespace door {

void ResetRoomRun() {
    ResetDoorRun();
    Room = RoomState{};
    for (ActionRecord& record : ActionTable) record = ActionRecord{};
    ActionCount = 0;
    ResetPresence();
    ResetGhosts();
}

}  // namespace door
