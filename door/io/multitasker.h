// Which multitasker the door runs under, as the DOS probes answer; the
// door start writes its line on the local console.
#pragma once

#include <string_view>

namespace door {

// The multitasker line DoorStart writes for each kind.
std::string_view MultitaskerName(int kind);

// Sets Door.Multitasker from the probes.
void DetectMultitasker();

}  // namespace door
