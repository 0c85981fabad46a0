// The room's clocks on one page, beside the retry bounds of its files
// (room_files.h): how often a node does each look that no change event
// asks for. Each clock is due when the monotonic clock passes a whole
// multiple of its interval, so clocks of the same interval fall due
// together and an idle node, which sleeps until the earliest is due, wakes
// once for all of them.
#pragma once

#include <cstdint>
#include <limits>

#include "platform/alive_lock.h"

namespace door {

// The presence files are looked at this often without a change event, as
// a safeguard; their listing is made again at least this often.
constexpr int64_t kPresenceScanMs = 1000;
constexpr int64_t kPresenceListMs = 10000;
// Every mailbox toward this node is looked into this often, not only the
// ones whose change was told.
constexpr int64_t kMailboxSweepMs = 1000;
// The idle pass: the sysop's status line clock (it shows seconds), the
// carrier, and keys held back for a full queue looked at again.
constexpr int64_t kIdlePassMs = 1000;
// The others' presence files are tested for ghosts this often while anyone
// else is in the room.
constexpr int64_t kGhostLookMs = 500;
// Keys have no clock of their own: every pass takes them, and an idle
// node's wait ends when one comes (unless a full queue holds them back,
// then the idle pass looks again).
// Once time is up the caller has this long to read "time.clr" before the
// room ends, unless a key comes first.
constexpr int64_t kTimeUpReadMs = 5000;
// The files this node holds have their time stamps moved this often.
constexpr int64_t kAliveStampMs = platform::kAliveRefreshMs;
// After a pass that moved a character a node stays awake this long,
// looking again every kAwakeGapUs, before it sleeps: the other end of a
// busy pair answers within that time, and a wake-up from sleep costs more
// than the look. The gap keeps the looks (and their system calls) few.
constexpr int64_t kAwakeUs = 200;
constexpr int64_t kAwakeGapUs = 15;

constexpr int64_t kNeverMs = std::numeric_limits<int64_t>::max();

// Whether a clock last run at lastMs is due at nowMs, and when it is due.
constexpr bool ClockDue(int64_t lastMs, int64_t everyMs, int64_t nowMs) {
    return nowMs / everyMs != lastMs / everyMs;
}
constexpr int64_t ClockDueMs(int64_t lastMs, int64_t everyMs) { return (lastMs / everyMs + 1) * everyMs; }

}  // namespace door
