// Draws the local Screen on the sysop's terminal, sending only the cells
// that changed since the last frame: code page 437 as UTF-8, PC attributes
// as ANSI colours (bright foregrounds as 90-97), blink as SGR 5, the cursor
// style as DECSCUSR once it is set.
#pragma once

#include <string>
#include "platform/screen.h"

namespace platform {

struct RenderState {
    bool valid = false;  // a frame has been drawn
    // What the terminal shows now: its cells, its cursor (col, row, 0 when
    // not known), whether the cursor shows, and the colours in force (attr).
    Screen shown;
};

// The bytes that bring a terminal showing `state` to `screen`; updates
// `state` and takes the bells rung on `screen`. The first call resets the
// colours, turns autowrap off (so the bottom right cell never scrolls),
// clears the terminal and draws everything.
std::string RenderDiff(RenderState& state, Screen& screen);

// The SGR sequence that sets a PC attribute from scratch: ESC[0;...m.
std::string RenderAttribute(uint8_t attr);

}  // namespace platform
