#include "door/io/time_slice.h"

#include "door/io/exit_cleanup.h"
#include "door/io/output.h"
#include "platform/alive_lock.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/event_wait.h"

namespace door {

namespace {

// How long one time slice waits for the next event at most.
constexpr int kSliceMs = 10;

// What is due before any wait: the sysop's console shows what was drawn,
// and the files this node holds show it alive while it waits.
void BeforeWait() {
    FlushCallerOutput();
    platform::ConsoleFlush();
    platform::AliveRefresh();
}

}  // namespace

void GiveTimeSlice() {
    BeforeWait();
    ServiceSignals();
    platform::EventWait(kSliceMs);
    ServiceSignals();
}

void SleepUntil(int64_t deadlineMs) {
    BeforeWait();
    ServiceSignals();
    int64_t left = deadlineMs - platform::MonotonicMs();
    platform::EventWait(left > 0 ? static_cast<int>(left) : 0);
    ServiceSignals();
}

void PauseMs(int ms) {
    GiveTimeSlice();
    platform::DelayMs(ms);
    GiveTimeSlice();
}

}  // namespace door
