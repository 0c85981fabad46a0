// Reading an opened file whole, up to a bound: shared by the plain file
// reads and the room-file reads, which differ only in how they open.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace platform {

// Reads fd to its end or to maxBytes, whichever comes first, and closes it;
// nothing when a read fails.
std::optional<std::string> ReadAndClose(int fd, size_t maxBytes);

}  // namespace platform
