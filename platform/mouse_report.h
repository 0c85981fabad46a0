// One mouse report from an xterm-compatible terminal, and the parsers of
// its two encodings (the key decoder finds them in the input stream).
#pragma once

#include <optional>
#include <string_view>

namespace platform {

struct MouseReport {
    int button = 0;        // 0 left, 1 middle, 2 right; -1 unknown (a normal-form release)
    bool press = false;    // false: the button was released
    bool motion = false;   // sent while moving (only with motion tracking)
    bool wheel = false;    // a wheel step, not a button
    int col = 1, row = 1;  // character cell, from 1
};

// The SGR form, whole: ESC [ < b ; x ; y followed by M or m.
std::optional<MouseReport> ParseSgrMouse(std::string_view seq);

// The normal form's three bytes after ESC [ M (each is its value + 32).
MouseReport NormalMouse(uint8_t b, uint8_t x, uint8_t y);

}  // namespace platform
