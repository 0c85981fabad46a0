#include "platform/terminal_size.h"

#include <signal.h>
#include <sys/ioctl.h>

#include <atomic>

#include "platform/console.h"

namespace platform {

namespace {

std::atomic<bool> changed{false};

void OnResize(int) { changed.store(true); }

}  // namespace

TerminalSize ConsoleTerminalSize() {
    struct winsize ws {};
    const int fd = ConsoleInputFd();
    if (fd < 0 || ::ioctl(fd, TIOCGWINSZ, &ws) != 0) return {};
    return {ws.ws_col, ws.ws_row};
}

void WatchTerminalSize() {
    struct sigaction sa {};
    sa.sa_handler = OnResize;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    ::sigaction(SIGWINCH, &sa, nullptr);
}

bool TerminalSizeChanged() { return changed.exchange(false); }

}  // namespace platform
