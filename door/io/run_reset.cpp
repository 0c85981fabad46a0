#include "door/io/run_reset.h"

#include "door/io/door_start.h"
#include "door/io/door_state.h"
#include "door/io/drop/drop_types.h"
#include "door/io/exit_cleanup.h"
#include "door/io/port.h"

namespace door {

void ResetDoorRun() {
    Door = DoorState{};
    ResetDoorStart();
    ResetDropFile();
    ResetPort();
    ExitCleanupReset();
    SetCleanupStep({});
}

}  // namespace door
