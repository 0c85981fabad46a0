// What text read from the chat directory (window lines handed over in a
// history file, a name in a presence file) may carry to a caller's screen.
// Any user who can write the directory writes these files, so they pass
// the rule a caller's typed key passes before it is drawn or kept: a
// control character (ESC among them, so no escape sequence of theirs
// reaches a terminal) is shown as ".", as a typed one is. Code page 437
// graphics (160-254) travel, since the window's own ACTION box is made of
// them, and so do the letters a caller can type (IsCp437Letter: the
// accented letters of 128-159, but not the bytes that a terminal taking
// 8-bit controls reads as the start of a sequence, 155 CSI among them).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace door {

bool RoomTextTravels(uint8_t c);

// The text with every byte that does not travel shown as "."; Ctrl-B,
// which marks a window line that is never drawn, is kept so the line is
// still known for one.
std::string RoomTextCleaned(std::string_view raw);

// A picture another node shares through the chat directory ("WAIT.ANS"):
// line ends, tabs and Ctrl-Z stay, and of the escape sequences only those
// the door sends itself (CSI, numbers and ";", then a colour, cursor or
// erase command); any other ESC, control character, DEL or 128-159 is
// shown as ".".
std::string RoomPictureCleaned(std::string_view raw);

}  // namespace door
