#include "door/room/room_idle.h"

#include <cstdint>

#include "door/io/door_start.h"
#include "door/io/door_state.h"
#include "door/io/exit_cleanup.h"
#include "door/io/serial.h"
#include "door/io/status_line.h"
#include "platform/clock.h"

namespace door {

void RoomIdle() {
    static int64_t lastClock = platform::MonotonicMs();
    GiveTimeSlice();
    if (!Door.LocalMode && !CarrierPresent()) CarrierLost();
    int64_t now = platform::MonotonicMs();
    if (Door.StatusOn && now - lastClock >= 1000) {
        lastClock = now;
        StatusUpdate();
    }
}

}  // namespace door
