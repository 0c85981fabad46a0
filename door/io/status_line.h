// The sysop's status line on row 25, the time budget, and the sysop's
// function keys.
#pragma once

#include <cstdint>
#include "door/io/door_state.h"

namespace door {

struct Elapsed {
    int hours = 0, minutes = 0, seconds = 0;
    long total = 0;
};

// Time since start, with the midnight rule (an hour below the start's counts 24 more).
Elapsed ElapsedBetween(ClockStamp start, ClockStamp now);
Elapsed ElapsedNow();

// TimeAllowed + TimeAdjust - whole minutes elapsed, as a 16-bit signed number.
int16_t MinutesLeft();

// Redraws the status line (name, title and node when StatusRedraw) and the
// clock; ends the run when the time is up.
void StatusUpdate();

// A sysop function key, n = 1..10; returns the key to deliver to the key wait.
uint8_t SysopFunctionKey(int n);

// Clears rows first..last from the column on, to the caller and locally.
void ClearLines(int column, int first, int last);

}  // namespace door
