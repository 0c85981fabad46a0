// The ways the door I/O layer ends a run by itself: carrier lost, a
// termination signal, and the clean-up the sysop's eject and the time-up
// end with; on each the room takes its own files away first.
#pragma once

#include <functional>

namespace door {

// What the room takes away of its own when the clean-up ends a run (this
// node's presence file): handed in once the room knows its files, and true
// when it found something to remove. Until then there is nothing to do.
void SetCleanupStep(std::function<bool()> step);

[[noreturn]] void CarrierLost();
// Runs the room's clean-up step (when there is one), and with end ends the program.
void ExitCleanup(bool end);

// Acts on a termination signal: the run ends through the clean-up, so no
// presence file is left behind.
void ServiceSignals();

// Forgets that an end is under way.
void ExitCleanupReset();

}  // namespace door
