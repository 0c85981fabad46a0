// parlour: the chat door. The BBS starts it once per caller.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>

#include "door/io/end_program.h"
#include "door/io/exit_cleanup.h"
#include "door/io/local_console.h"
#include "door/io/multitasker.h"
#include "door/io/program_arguments.h"
#include "door/room/door_run.h"
#include "door/room/run_reset.h"
#include "platform/signals.h"

namespace {

// An error nothing caught still removes this node from the room and puts
// the port and the sysop's terminal back.
void OnUncaughtError() {
    static bool once = false;
    if (!once) {
        once = true;
        door::ExitCleanup(false);
        door::RunEndSteps();
    }
    std::abort();
}

}  // namespace

int main(int argc, char** argv) {
    // The package's version, for the sysop; the BBS never starts the door so.
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("parlour %s\n", PARLOUR_VERSION);
        return 0;
    }
    door::ResetRoomRun();
    door::SetProgramArguments(argc, argv);
    platform::SignalsInstall();
    door::InstallEndStep(door::CloseConsole);
    std::atexit(door::RunEndSteps);
    std::set_terminate(OnUncaughtError);
    door::DetectMultitasker();
    door::RunDoor();
}
