/*
 * Collects a descriptor's bytes in chunks of up to 64 KiB, dropping partial data on error.
 */
#include "platform/fd_read.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace platform {

std::optional<std::string> ReadAndClose(int fd, size_t maxBytes) {
    std::string data;
    char buf[65536];
    while (data.size() < maxBytes) {
        // With maxBytes 70000, a full first read leaves 4464 to ask for.
        size_t want = std::min(sizeof buf, maxBytes - data.size());
        ssize_t n = ::read(fd, buf, want);
        if (n < 0) {
            // Interrupted before any byte was transferred, so retrying loses nothing.
            if (errno == EINTR) continue;
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        data.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return data;
}

}  // namespace platform
