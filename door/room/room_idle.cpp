#include "door/room/room_idle.h"

#include <cstdint>

#include "door/io/door_start.h"
#include "door/io/door_state.h"
#include "door/io/exit_cleanup.h"
#include "door/io/serial.h"
#include "door/io/status_line.h"
#include "door/room/room_state.h"
#include "platform/clock.h"

namespace door {

void RoomIdle() {
    GiveTimeSlice();
    if (!Door.LocalMode && !CarrierPresent()) CarrierLost();
    int64_t now = platform::MonotonicMs();
    if (Door.StatusOn && now - Room.StatusClockMs >= 1000) {
        Room.StatusClockMs = now;
        StatusUpdate();
    }
}

}  // namespace door
