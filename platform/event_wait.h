// The wait behind the door's time slices: sleeps until a byte from the
// caller, a local key, a change in the watched directory or a signal
// arrives, or until the timeout passes, so a door that waits for its
// caller keeps no processor busy.
#pragma once

#include <string>

namespace platform {

// The caller's connection to watch (input and hang-up), or -1.
void EventSetCallerFd(int fd);

// Watches a directory for files created, written, renamed or deleted;
// an empty name stops watching. A directory that cannot be watched is ignored.
void EventWatchDirectory(const std::string& dosName);

// Waits at most timeoutMs; returns at once when something is already waiting.
void EventWait(int timeoutMs);

// True when the caller's connection has hung up (poll reported it).
bool EventCallerHungUp();

}  // namespace platform
