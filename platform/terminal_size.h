// The size of the sysop's terminal, and word when it changes (SIGWINCH):
// the programs draw an 80 x 25 screen and need a terminal that holds it.
#pragma once

namespace platform {

struct TerminalSize {
    int cols = 0, rows = 0;  // 0 when the console has no size to tell
};

// The console terminal's size now.
TerminalSize ConsoleTerminalSize();

// Installs the handler that notes a change of the terminal's size.
void WatchTerminalSize();

// True once after each change of size since the last call.
bool TerminalSizeChanged();

}  // namespace platform
