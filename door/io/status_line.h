// The sysop's status line on row 25 and the time budget.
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

// The time budget from the caller's start on: the minutes the sysop gave or
// took while the caller was not yet known (a local logon's key waits) are
// dropped, and from now on the key wait ends the run at time-up.
void StartTimeBudget();

// Redraws the status line (name, title and node when StatusRedraw) and the
// clock; ends the run when the time is up.
void StatusUpdate();

// F1: the help text on row 25; pressed again, the next refresh puts the
// name and title back.
void ToggleStatusHelp();

}  // namespace door
