#include "door/io/run_reset.h"

#include "door/io/door_state.h"
#include "door/io/exit_cleanup.h"
#include "door/io/keys.h"
#include "door/io/local_ansi.h"
#include "door/io/serial.h"

namespace door {

void ResetDoorRun() {
    Door = DoorState{};
    LocalAnsiReset();
    KeyInputReset();
    ExitCleanupReset();
    SetCleanupStep({});
    PortInitialised = false;
}

}  // namespace door
