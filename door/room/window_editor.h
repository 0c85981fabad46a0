// Editing a chat window: what one character does to a window's lines and
// cursor (word wrap, backspace, paging, the "/?" and "/X" lines, an
// arriving action line), apart from how it is drawn. The editor says what
// to draw, in order, through a canvas: the room draws on the screens, a
// test records or ignores it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "door/room/room_state.h"

namespace door {

// A line holds at most this many characters; the next one wraps it.
constexpr size_t kLineWidth = 76;

struct WindowCanvas {
    std::function<void(int colour)> foreground;
    std::function<void(int col, int row)> moveTo;
    // One character or a few blanks at the cursor, standing in column col.
    std::function<void(int col, std::string_view text)> put;
    // A text from a column of a row.
    std::function<void(int col, int row, std::string_view text)> span;
    // The window wiped on screen (its lines are already empty).
    std::function<void()> wipe;
    // A line from another node that carries an action, at its return.
    std::function<void(const std::string& line)> actionLine;
};

struct EditOutcome {
    bool menuRequested = false;  // the own "/?" line
    bool leave = false;          // the own "/X" line
};

// Applies one character to the window of `windowLines` lines whose text is
// drawn in `ink`; local is true for this node's own keys.
EditOutcome EditWindow(ChatWindow& win, int windowLines, int ink, uint8_t byte, bool local,
                       const WindowCanvas& canvas);

}  // namespace door
