#include "platform/peer_stall.h"

#include <cstdlib>

namespace platform {

int64_t PeerStallLimitMs() {
    static const int64_t limit = [] {
        const char* text = std::getenv("PARLOUR_PEER_TIMEOUT");
        if (!text || !*text) return int64_t{60000};
        char* end = nullptr;
        long seconds = std::strtol(text, &end, 10);
        if (*end != '\0' || seconds < 1 || seconds > 3600) return int64_t{60000};
        return int64_t{seconds} * 1000;
    }();
    return limit;
}

}  // namespace platform
