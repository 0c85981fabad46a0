// The ways the door I/O layer ends a run by itself: carrier lost, a
// termination signal, and the clean-up the sysop's eject and the time-up
// end with; each removes this node's presence file first.
#pragma once

#include <string>

namespace door {

// This node's presence file (its full name), which the clean-up removes;
// empty until the room knows it.
extern std::string CleanupPresenceFile;

[[noreturn]] void CarrierLost();
// Removes the presence file (when there is one), and with end ends the program.
void ExitCleanup(const std::string& presenceFile, bool end);

// Acts on a termination signal: the run ends through the clean-up, so no
// presence file is left behind.
void ServiceSignals();

// Forgets that an end is under way.
void ExitCleanupReset();

}  // namespace door
