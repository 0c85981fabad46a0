// The ways the door I/O layer ends a run by itself: carrier lost, caller
// ejected, time up; each removes this node's presence file first.
#pragma once

#include <string>

namespace door {

// The shared chat directory whose presence file the clean-up removes.
extern std::string CleanupDir;

[[noreturn]] void CarrierLost();
void EjectCaller();
void ExitCleanup(const std::string& directory, bool end);

// Acts on a termination signal: the run ends through the clean-up, so no
// presence file is left behind.
void ServiceSignals();

// Forgets that an end is under way (a new run in tests).
void ExitCleanupReset();

}  // namespace door
