// Drawing on the local 80 x 25 screen by cells, as the setup utility does
// on the PC: texts at a place in given colours, images, whole-screen
// copies, and the cursor. Nothing scrolls and nothing is drawn past
// column 80.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "format/pc_colours.h"
#include "platform/screen.h"
#include "setup/screen_images.h"

namespace setup {

using ScreenCopy = std::array<uint8_t, platform::kScreenBytes>;

// PC colour numbers (kBlack ... kWhite): foreground 0-15 (16-31 blinking), background 0-7.
using enum format::PcColour;

uint8_t Attribute(int fore, int back);

// Writes the text from (col, row) on, cut at `lastCol` (at most 80).
void PutText(int col, int row, std::string_view text, int fore, int back,
             int lastCol = platform::kScreenCols);
void PutBlanks(int col, int row, int count, int fore, int back);

// Fills the whole screen with blanks in these colours.
void ClearScreen(int fore, int back);

// Expands a crunched image with its top left at (col, row).
void DrawImage(const ScreenImage& image, int col, int row);

ScreenCopy SaveScreen();
void RestoreScreen(const ScreenCopy& copy);

// The PC's cursor shapes, on the terminal: hidden, an underline, a block.
enum class Cursor { Hidden, Normal, Block };
void SetCursor(Cursor shape);
void PlaceCursor(int col, int row);

// The bell in place of the PC speaker's falling sweep of the error sound.
void ErrorSweep();

}  // namespace setup
