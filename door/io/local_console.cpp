#include "door/io/local_console.h"

#include "door/io/door_state.h"
#include "door/io/end_program.h"
#include "door/io/exit_cleanup.h"
#include "door/io/exit_codes.h"
#include "platform/console.h"

namespace door {

namespace {
bool opened = false;
bool onStdio = false;

// Writing to the sysop's terminal failed: the run ends with a run-time
// error report, after this node has left the room. The sysop's terminal
// going away (a closed window, a hung-up console) is like the caller
// hanging up: a normal end for the BBS.
void OnConsoleFailure() {
    platform::ConsoleEchoMessage("Runtime error 101: the local console cannot be written.");
    ExitCleanup(false);
    EndProgram(kExitNormal);
}

void Open(bool callerOnStdio) {
    platform::ConsoleSetFailureHandler(OnConsoleFailure);
    platform::ConsoleOpen(callerOnStdio);
    opened = true;
    onStdio = !callerOnStdio;
}
}  // namespace

void OpenConsoleForRun() { Open(Door.UseFossil && Door.BbsType != 1); }

void ReopenConsoleIfLocal() {
    if (Door.LocalMode && !onStdio) {
        platform::ConsoleFlush();
        platform::ConsoleRestore();
        Open(false);
    }
}

void EnsureConsole() {
    if (!opened) Open(Door.UseFossil);
}

void CloseConsole() {
    EnsureConsole();
    platform::ConsoleFlush();
    platform::ConsoleRestore();
}

}  // namespace door
