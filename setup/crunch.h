// Screen images in the crunched format of the TheDraw screen editor, as the
// setup utility stores its fixed screens. The codes, read one byte at a time:
//
//   0-15      set the foreground colour (the blink bit stays)
//   16-23     set the background colour to code - 16
//   24        go to the start column of the next row
//   25, n     write n + 1 blanks
//   26, n, c  write character c n + 1 times
//   27        toggle the blink bit
//   28-31     (no meaning; skipped)
//   32-255    write this character
//
// Characters are written with the current colours, starting light grey on
// black, one cell after the other in screen memory order (a row that runs
// past column 80 goes on in the next row, as in PC screen memory).
#pragma once

#include <cstdint>
#include <span>

#include "platform/screen.h"

namespace setup {

// Expands the image onto a 4000-byte PC text screen with its top left at
// (col, row), counting from 1. Nothing is ever written outside the screen:
// the expansion stops at its end, and a code cut off at the image's end
// does nothing.
void ExpandCrunched(std::span<const uint8_t> image, int col, int row,
                    std::span<uint8_t, platform::kScreenBytes> screen);

}  // namespace setup
