// The RIPscrip button panel that takes the letter menu's place for a
// RIPscrip caller: one button per action (letters "A" to "M") or per other
// person, in five columns of three, and a "<QUIT>" field; and its removal,
// which gives the room screen's mouse fields back. Both are drawn between
// two copies of the local screen, so the sysop's console shows nothing of
// them.
#pragma once

#include <string>
#include <vector>

namespace door {

// The button positions there are; labels beyond them are not shown.
constexpr int kRipPanelButtons = 15;

// labels[k - 1] is the label of the button with the letter chr(64 + k).
void RipActionPanel(const std::vector<std::string>& labels);
void RipRemovePanel();

}  // namespace door
