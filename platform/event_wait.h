// The wait behind the door's time slices: sleeps until a byte from the
// caller, a local key, a change in the watched directory that concerns
// this program, a signal, or the timeout, so a door that waits keeps no
// processor busy.
//
// Changes in the watched directory are sorted by a filter the watcher
// gives: it names the kinds of change a file name stands for (a bit set),
// 0 for a file of no concern, which does not end the wait. The kinds seen
// are kept until taken. On a network filesystem another machine's writes
// cause no change events, so there the wait lasts kNetworkPollMs at most
// and every kind counts as possibly changed after it.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

using ChangeFilter = std::function<unsigned(std::string_view name)>;
constexpr unsigned kAnyChange = ~0u;
constexpr int kNetworkPollMs = 20;

// The caller's connection to watch (input and hang-up), or -1.
void EventSetCallerFd(int fd);

// Watches a directory for files created, written, renamed or deleted; an
// empty name stops watching. Without a filter every change concerns the
// program. A directory that cannot be watched is polled as a network one.
void EventWatchDirectory(const std::string& dosName, ChangeFilter filter = {});

// What ended a wait, as bits (none: the time was up).
enum WakeReason : unsigned {
    kWokeByTimeout = 0,
    kWokeByCaller = 1,   // the caller's bytes, room for output, or a hang-up
    kWokeByConsole = 2,  // a local key
    kWokeByChange = 4,   // a change of concern in the watched directory
    kWokeBySignal = 8,
};

// Waits at most timeoutMs; returns at once when something is already
// waiting. It only waits: drawing the console and moving the alive stamps
// are the caller's steps before it.
unsigned EventWait(int timeoutMs);

// While paused, bytes from the caller and local keys do not end the wait:
// they wait where they are until the program can take them (a hang-up
// still ends it).
void EventPauseInput(bool paused);

// While held, the caller's connection is left unread (its output waits to
// be taken): the wait ends when the connection can take more, not when it
// has input (a hang-up still ends it).
void EventCallerOutputHeld(bool held);

// One look, without waiting, at everything the wait watches: sorts the
// change events that arrived since the last wait (a busy loop that never
// waits still learns what changed) and notes whether the caller's
// connection and the console have input. Right after a wait it costs
// nothing: the wait's own look stands.
void EventCollectChanges();

// Whether the last look (a wait's end or EventCollectChanges), made a
// moment ago, found this descriptor (the caller's connection or the
// console) without input: the line and the console then need not look
// again in the same pass.
bool EventInputQuiet(int fd);

// Whether a change of these kinds was seen since it was last taken (and
// forgets those kinds).
bool EventTakeChange(unsigned kinds);

// The names of the changed files whose kinds meet the mask given to
// EventKeepNames, one per change in the order the changes came (a file
// renamed into place twice is named twice), and forgets them. At most
// kKeptNames are kept; `complete` is false when more came (or the queue
// overflowed, or the directory is polled) and the watcher must look at
// all of them.
constexpr size_t kKeptNames = 64;
struct ChangedNames {
    std::vector<std::string> names;
    bool complete = true;
};
void EventKeepNames(unsigned kinds);
ChangedNames EventTakeNames();

// For the files kept open under the watched directory
// (platform/kept_open_file.h): the Linux directory whose changes are told
// ("" while none is watched, or it is polled);
const std::string& EventToldDirectory();
// the step run whenever another file may be under one of its names
// (renamed over, deleted; "" for every name: a new watch, a lost event,
// the directory gone);
void EventOnNameReplaced(std::function<void(std::string_view name)> step);
// and a watch on one open file of it: each write is a change of its name,
// of the kinds the filter gives the name, and a move, a change of its link
// count or mode, or its end is a change and a replacement of its name.
// Returns the watch, or -1.
int EventWatchFile(int fd, const std::string& name);
void EventUnwatchFile(int id);

// The watched directory is on a filesystem whose changes cannot be watched
// (or no directory is watched).
bool EventDirectoryPolled();

// True when the caller's connection has hung up (poll reported it).
bool EventCallerHungUp();

}  // namespace platform
