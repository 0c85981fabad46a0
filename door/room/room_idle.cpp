#include "door/room/room_idle.h"

#include <cstdint>

#include "door/io/door_state.h"
#include "door/io/exit_cleanup.h"
#include "door/io/serial.h"
#include "door/io/status_line.h"
#include "door/io/time_slice.h"
#include "door/room/mailbox.h"
#include "door/room/room_state.h"
#include "platform/event_wait.h"
#include "platform/clock.h"

namespace door {

namespace {
// The sysop's clock shows seconds; the room's time checks need no more.
constexpr int64_t kClockMs = 1000;
}  // namespace

void RoomIdle() {
    // Asleep until something concerns this node, or the clock's next second.
    // Keys held back for a full queue do not wake it: the receiver taking a
    // character does.
    bool holding = !QueuesHaveRoom();
    if (holding) platform::EventPauseInput(true);
    SleepUntil(Room.StatusClockMs + kClockMs);
    if (holding) platform::EventPauseInput(false);
    if (!Door.LocalMode && !CarrierPresent()) CarrierLost();
    int64_t now = platform::MonotonicMs();
    if (now - Room.StatusClockMs >= kClockMs) {
        Room.StatusClockMs = now;
        if (Door.StatusOn) StatusUpdate();
    }
}

}  // namespace door
