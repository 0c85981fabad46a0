#include "door/room/out_queue.h"

namespace door {

size_t QueueRoom(const OutQueue& q) {
    // Once the overflow holds anything, characters go there until it is empty again.
    if (!q.overflow.empty()) return kQueueOverflow - q.overflow.size();
    return kQueueFirstStage - q.first.size() + kQueueOverflow;
}

}  // namespace door
