// The window histories handed over when the people in the room change:
// each node writes its own window's lines for every other person, and
// rebuilds the others' windows from what they wrote for it.
#pragma once

namespace door {

void WriteHistoryFiles();
void ReadHistoryFiles();
// The own window after a room change that left this node alone: its saved
// lines put back and drawn, as ReadHistoryFiles does for a room of two and more.
void RestoreOwnWindow();
// A history that arrives a moment after this node's own room change (its
// writer saw the change later): rebuilds the writer's window from it.
void ReadLateHistories();

}  // namespace door
