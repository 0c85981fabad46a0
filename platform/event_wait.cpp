#include "platform/event_wait.h"

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include "platform/console.h"
#include "platform/dos_name.h"

namespace platform {

namespace {
int callerFd = -1;
int inotifyFd = -1;
int watchId = -1;
bool callerHungUp = false;
}  // namespace

void EventSetCallerFd(int fd) {
    callerFd = fd;
    callerHungUp = false;
}

void EventWatchDirectory(const std::string& dosName) {
    if (inotifyFd >= 0 && watchId >= 0) {
        ::inotify_rm_watch(inotifyFd, watchId);
        watchId = -1;
    }
    if (dosName.empty()) return;
    if (inotifyFd < 0) inotifyFd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (inotifyFd < 0) return;
    DosPath dir = DosResolve(dosName);
    if (!dir.ok || !dir.exists) return;
    watchId = ::inotify_add_watch(
        inotifyFd, dir.path.c_str(),
        IN_CREATE | IN_CLOSE_WRITE | IN_MOVED_TO | IN_MOVED_FROM | IN_DELETE | IN_DELETE_SELF);
}

void EventWait(int timeoutMs) {
    ConsoleFlush();
    struct pollfd fds[3];
    int n = 0, callerIndex = -1, inotifyIndex = -1;
    if (callerFd >= 0 && !callerHungUp) {
        callerIndex = n;
        fds[n++] = {callerFd, POLLIN, 0};
    }
    int consoleFd = ConsoleInputFd();
    if (consoleFd >= 0) fds[n++] = {consoleFd, POLLIN, 0};
    if (inotifyFd >= 0 && watchId >= 0) {
        inotifyIndex = n;
        fds[n++] = {inotifyFd, POLLIN, 0};
    }
    if (ConsoleKeyPressed()) return;
    int ready = ::poll(fds, static_cast<nfds_t>(n), timeoutMs);
    if (ready <= 0) return;
    if (callerIndex >= 0 && (fds[callerIndex].revents & (POLLHUP | POLLERR | POLLNVAL))) callerHungUp = true;
    if (inotifyIndex >= 0 && (fds[inotifyIndex].revents & POLLIN)) {
        char buf[4096];
        while (::read(inotifyFd, buf, sizeof buf) > 0) {
        }
    }
}

bool EventCallerHungUp() { return callerHungUp; }

}  // namespace platform
