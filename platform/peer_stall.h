// How long a caller's connection may take nothing before the door counts the
// caller as gone. A peer that stops reading must not hold a node (or a
// logon) for good, while a terminal scrolled back or a network hiccup of
// several seconds (TCP retries back off to tens of seconds) is no hang-up:
// 60 seconds by default. PARLOUR_PEER_TIMEOUT gives it in seconds (1-3600).
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

int64_t PeerStallLimitMs();

// What waits to be sent to a peer, at most, before its input is left
// unread until it takes some: answers to its own requests cannot pile up.
constexpr size_t kPeerOutputBound = 16 * 1024;

}  // namespace platform
