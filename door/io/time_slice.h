// Giving the processor back: every wait of the door goes through these, so
// what waits for the caller goes out and a termination signal is acted on
// before and after each sleep.
#pragma once

#include <cstdint>

namespace door {

// Gives the processor back: waits a few milliseconds at most for the next event.
void GiveTimeSlice();
// Gives the processor back until the next event or the deadline (MonotonicMs).
void SleepUntil(int64_t deadlineMs);
// A real wait of fixed length, with a time slice before and after.
void PauseMs(int ms);

}  // namespace door
