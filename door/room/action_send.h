// Playing an action: the ACTION box in a window, the action message for the
// other nodes, picture actions, and an action arriving from another node.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace door {

// Plays the action of the chosen letter (any other key plays nothing)
// aimed at target (empty for none), once the menu is closed and the room
// scanned.
void SendAction(uint8_t choice, const std::string& target);
void ShowAction(int w, int action, const std::string& target);
// The text up to and including its first blank; empty when it has none.
std::string FirstWord(std::string_view text);

// What a node appends to another node's outgoing text to play an action there.
std::string ActionMessage(char letter, const std::string& target);

// Receiving an action record that ended in window w (from another node);
// line is the window line, beginning with 0xDB "D".
void ReceiveAction(int w, const std::string& line);

}  // namespace door
