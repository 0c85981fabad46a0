// The sysop's side of a running door: the function keys as an xterm sends
// them, and row 25 of the local screen read back (status line and clock).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "tests/support/vterm_screen.h"

namespace support {

inline constexpr const char* kF1 = "\x1bOP";
inline constexpr const char* kF2 = "\x1bOQ";
inline constexpr const char* kF7 = "\x1b[18~";
inline constexpr const char* kF8 = "\x1b[19~";
inline constexpr const char* kF10 = "\x1b[21~";

// The key help F1 puts on row 25, as the console shows it (0xB3 is a
// vertical line).
inline constexpr const char* kKeyHelp =
    " F1=Help Toggel \u2502 F2=Chat \u2502 F7=+5Min \u2502 F8=-5Min \u2502 F10=Eject \u2502";

// The cells from the column on, one character each, as UTF-8.
std::string CellsText(const VtermScreen& screen, int row, int col, int count);

// The clock at column 74 of row 25 in seconds ("28:45" is 1725), or nothing
// when the cells there are not minutes ":" two digits.
std::optional<int> StatusClock(const VtermScreen& screen);

// Every row in full, one after the other, so that a message longer than a
// row reads as one text where it wrapped.
std::string ScreenFlow(const VtermScreen& screen);

// Whether the console showed the text at any moment (in the screen's flow,
// so also where it wrapped): its bytes are played again into a fresh screen,
// looking after each escape sequence. For messages the door soon draws over
// or that scroll off the top when the door puts the terminal back.
bool EverShown(std::string_view consoleBytes, std::string_view text);

}  // namespace support
