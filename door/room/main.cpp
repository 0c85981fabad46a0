// parlour: the chat door. The BBS starts it once per caller.
#include <cstdlib>
#include <exception>

#include "door/io/door_start.h"
#include "door/io/end_program.h"
#include "door/io/exit_cleanup.h"
#include "door/io/local_console.h"
#include "door/room/room_main.h"
#include "door/room/room_state.h"
#include "platform/signals.h"

namespace {

// An error nothing caught still removes this node from the room and puts
// the port and the sysop's terminal back.
void OnUncaughtError() {
    static bool once = false;
    if (!once) {
        once = true;
        door::ExitCleanup(door::CleanupPresenceFile, false);
        door::RunEndSteps();
    }
    std::abort();
}

}  // namespace

int main(int argc, char** argv) {
    door::ResetRoomRun();
    door::SetProgramArguments(argc, argv);
    platform::SignalsInstall();
    door::InstallEndStep(door::CloseConsole);
    std::atexit(door::RunEndSteps);
    std::set_terminate(OnUncaughtError);
    door::DetectMultitasker();
    door::RunDoor();
}
