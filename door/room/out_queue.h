// The queue of characters this node has for one other person, sent one at
// a time whenever the mailbox toward that person is empty (mailbox.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace door {

constexpr size_t kQueueFirstStage = 250;
constexpr size_t kQueueOverflow = 255;

// A first-in first-out queue of characters for one other person: a first
// stage of 250 and an overflow of 255 characters.
struct OutQueue {
    std::string first;
    std::string overflow;
    // When the receiver last took a character, or the queue last began to
    // fill from empty: a queue that moves nothing for kDeafMs belongs to a
    // node that has stopped reading.
    int64_t movedMs = 0;
};
constexpr int64_t kDeafMs = 5000;

// How many more characters the queue takes before it drops them.
size_t QueueRoom(const OutQueue& q);

}  // namespace door
