// What a caller's room screen should look like for a number of people, and
// the characters drawn into each window read back from a byte stream.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "tests/support/vterm_screen.h"

namespace support {

struct RoomLayout {
    std::vector<int> windowTops;  // window 1..n
    int windowLines;
    std::vector<int> separators;
    int bottom;
    std::vector<int> blankRows;  // below the bottom border
    int ownLabelRow;
    std::vector<int> otherLabelRows;
};

// The layout for 1 to 4 people in the room.
RoomLayout LayoutFor(int people);

// Why the screen does not show the frame of that layout ("" when it does).
std::string FrameProblem(const VtermScreen& screen, int people);

// The window whose label (on the frame row above it) holds the text; 0 when none.
int WindowLabelled(const VtermScreen& screen, int people, const std::string& text);

// The printable characters the byte stream wrote one at a time (a cursor
// position immediately followed by one character) into the text columns of
// each screen row, in order.
std::map<int, std::string> CharsByRow(const std::string& bytes);

// The same, gathered per window of the layout.
std::string CharsInWindow(const std::string& bytes, int people, int window);

}  // namespace support
