#include "frontend/node_table.h"

namespace frontend {

int NodeTable::LowestFree() const {
    int node = 1;
    while (doors.count(node)) ++node;
    return node;
}

int NodeTable::NodeOf(pid_t pid) const {
    for (const auto& [node, door] : doors)
        if (door == pid) return node;
    return 0;
}

}  // namespace frontend
