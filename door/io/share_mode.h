// The DOS open mode for record and byte files, and the existence test.
#pragma once

#include <string_view>
#include "door/io/door_state.h"

namespace door {

// Stores the open-mode byte for the kind; a kind outside 0-4 changes nothing.
void SetShareMode(int kind);
// True when the file can be opened for reading.
bool FileExists(std::string_view name);

}  // namespace door
