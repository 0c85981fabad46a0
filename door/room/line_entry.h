// Line entry: every character is applied to a chat window as it is typed,
// with word wrap, backspace and paging, the same way on every screen.
#pragma once

namespace door {

// Reads at most one local key and applies it; returns whether a key was read.
bool HandleLocalKey();

// A source that never equals a node number: a character from another node.
constexpr int kRemoteSource = 1000;

// Applies CurrentChar to window w; source is NodeNumber for local keys.
void ProcessChar(int w, int source);

}  // namespace door
