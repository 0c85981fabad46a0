#include "door/room/room_idle.h"

#include <algorithm>
#include <cstdint>

#include "door/io/door_state.h"
#include "door/io/exit_cleanup.h"
#include "door/io/serial.h"
#include "door/io/status_line.h"
#include "door/io/time_slice.h"
#include "door/room/ghosts.h"
#include "door/room/mailbox.h"
#include "door/room/room_clocks.h"
#include "door/room/room_state.h"
#include "platform/alive_lock.h"
#include "platform/event_wait.h"
#include "platform/clock.h"

namespace door {

namespace {

// The earliest of the room's clocks (room_clocks.h); the presence listing's
// own bound is met by the scans.
int64_t NextClockMs() {
    int64_t next = ClockDueMs(Room.StatusClockMs, kIdlePassMs);
    next = std::min(next, ClockDueMs(Room.LastScanMs, kPresenceScanMs));
    next = std::min(next, ClockDueMs(Room.LastFullPeekMs, kMailboxSweepMs));
    next = std::min(next, NextGhostLookMs());
    if (platform::AliveHolding()) next = std::min(next, platform::AliveRefreshDueMs());
    return next;
}

}  // namespace

void RoomIdle() {
    // Asleep until something concerns this node, or the earliest clock.
    // Keys held back for a full queue do not wake it: the receiver taking a
    // character does.
    bool holding = !QueuesHaveRoom();
    if (holding) platform::EventPauseInput(true);
    SleepUntil(NextClockMs());
    if (holding) platform::EventPauseInput(false);
    if (!Door.LocalMode && !CarrierPresent()) CarrierLost();
    int64_t now = platform::MonotonicMs();
    if (ClockDue(Room.StatusClockMs, kIdlePassMs, now)) {
        Room.StatusClockMs = now;
        if (Door.StatusOn) StatusUpdate();
    }
}

}  // namespace door
