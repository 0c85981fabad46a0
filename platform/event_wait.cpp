#include "platform/event_wait.h"

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/dos_name.h"

namespace platform {

namespace {
int callerFd = -1;
int inotifyFd = -1;
int watchId = -1;
bool callerHungUp = false;
// The directory asked for, and when a lost watch was last tried again: a
// directory removed and made anew is watched again within a second.
std::string watchedName;
int64_t lastRewatch = 0;
constexpr int64_t kRewatchMs = 1000;

void AddWatch() {
    DosPath dir = DosResolve(watchedName);
    if (!dir.ok || !dir.exists) return;
    watchId = ::inotify_add_watch(
        inotifyFd, dir.path.c_str(),
        IN_CREATE | IN_CLOSE_WRITE | IN_MOVED_TO | IN_MOVED_FROM | IN_DELETE | IN_DELETE_SELF);
}

// Reads the pending events; an IN_IGNORED event means the watch is gone.
void DrainEvents() {
    alignas(struct inotify_event) char buf[4096];
    ssize_t n;
    while ((n = ::read(inotifyFd, buf, sizeof buf)) > 0) {
        for (ssize_t at = 0; at + static_cast<ssize_t>(sizeof(struct inotify_event)) <= n;) {
            struct inotify_event event;
            std::memcpy(&event, buf + at, sizeof event);
            if ((event.mask & IN_IGNORED) && event.wd == watchId) watchId = -1;
            at += static_cast<ssize_t>(sizeof event + event.len);
        }
    }
}

void RewatchWhenLost() {
    if (watchedName.empty() || inotifyFd < 0 || watchId >= 0) return;
    int64_t now = MonotonicMs();
    if (now - lastRewatch < kRewatchMs) return;
    lastRewatch = now;
    AddWatch();
}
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
    watchedName = dosName;
    if (dosName.empty()) return;
    if (inotifyFd < 0) inotifyFd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (inotifyFd < 0) return;
    lastRewatch = MonotonicMs();
    AddWatch();
}

void EventWait(int timeoutMs) {
    ConsoleFlush();
    RewatchWhenLost();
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
    if (inotifyIndex >= 0 && (fds[inotifyIndex].revents & POLLIN)) DrainEvents();
}

bool EventCallerHungUp() { return callerHungUp; }

}  // namespace platform
