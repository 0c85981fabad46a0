#include "door/io/local_console.h"

#include "door/io/door_state.h"
#include "platform/console.h"

namespace door {

namespace {
bool opened = false;
bool onStdio = false;

void Open(bool callerOnStdio) {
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
