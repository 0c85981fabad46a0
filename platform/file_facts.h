// A file's size and its date and time, as DOS reports them when a file is
// opened: what the door compares with the copy a caller's terminal holds.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/dos_file.h"

namespace platform {

struct DosFileFacts {
    uint64_t size = 0;
    DosFileTime time{};  // modification time in local time
};

// The facts of an ordinary file (found as DOS finds names); nullopt when
// there is no such file or it cannot be opened for reading.
std::optional<DosFileFacts> DosFileFactsOf(std::string_view name);

}  // namespace platform
