// Time for the door: the wall clock of the day, a monotonic clock, and real waits.
// Tests may replace the clock and the waits, so that a two-second wait or a
// run that crosses midnight costs no real time.
#pragma once

#include <cstdint>
#include <functional>

namespace platform {

struct ClockTime {
    int hour = 0, minute = 0, second = 0;
};

// The local time of day.
ClockTime ClockNow();

// Milliseconds from an arbitrary start, never going back.
int64_t MonotonicMs();
// The same clock in microseconds (read without a system call).
int64_t MonotonicUs();

// Waits this long for real.
void DelayMs(int ms);

// Test hooks: an empty function puts the real one back.
void SetClockSource(std::function<ClockTime()> source);
void SetDelayFunction(std::function<void(int)> delay);

}  // namespace platform
