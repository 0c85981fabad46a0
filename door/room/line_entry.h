// Line entry: every character is applied to a chat window as it is typed,
// with word wrap, backspace and paging, the same way on every screen.
#pragma once

#include <cstdint>

#include "door/room/mailbox.h"

namespace door {

// Reads at most one local key and applies it; returns whether a key was read.
bool HandleLocalKey();

// Applies a character to window w on this node's screens: local for this
// node's own keys, otherwise a character from another node.
void ProcessChar(int w, uint8_t byte, bool local);

// The room's steps for the exchange: between the tries on a mailbox the
// keyboard is served (unless the action menu waits for its answer), and a
// character that arrived is applied to its sender's window.
ExchangeSteps RoomExchangeSteps();

}  // namespace door
