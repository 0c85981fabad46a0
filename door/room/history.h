// The window histories handed over when the people in the room change:
// each node writes its own window's lines for every other person, and
// rebuilds the others' windows from what they wrote for it.
#pragma once

namespace door {

void WriteHistoryFiles();
void ReadHistoryFiles();
// A history that arrives a moment after this node's own room change (its
// writer saw the change later): rebuilds the writer's window from it.
void ReadLateHistories();

}  // namespace door
