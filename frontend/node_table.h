// Which node each running door has: a new caller takes the lowest free one.
#pragma once

#include <sys/types.h>

#include <map>

namespace frontend {

struct NodeTable {
    std::map<int, pid_t> doors;  // node -> the door's process

    // The lowest node from 1 that no door holds.
    int LowestFree() const;
    // The node of a door, or 0.
    int NodeOf(pid_t pid) const;
};

}  // namespace frontend
