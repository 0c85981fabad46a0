#include "door/io/time_slice.h"

#include "door/io/exit_cleanup.h"
#include "door/io/output.h"
#include "platform/clock.h"
#include "platform/event_wait.h"

namespace door {

namespace {

// How long one time slice waits for the next event at most.
constexpr int kSliceMs = 10;

}  // namespace

void GiveTimeSlice() {
    FlushCallerOutput();
    ServiceSignals();
    platform::EventWait(kSliceMs);
    ServiceSignals();
}

void SleepUntil(int64_t deadlineMs) {
    FlushCallerOutput();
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
