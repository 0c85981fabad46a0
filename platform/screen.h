// The local console's 80 x 25 text screen.
//
// The screen is 4000 bytes laid out as PC text-mode memory: for each row
// from the top and each column from the left, a code page 437 character
// byte followed by an attribute byte (foreground in bits 0-3, background
// in bits 4-6, blink in bit 7). Writing follows the PC's teletype rules
// inside a window of whole rows: the cursor wraps at column 80 and the
// window scrolls at its bottom, so the status line on row 25 stays put
// while the text window is rows 1-24. Rows and columns count from 1.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

constexpr int kScreenCols = 80;
constexpr int kScreenRows = 25;
constexpr int kScreenBytes = kScreenCols * kScreenRows * 2;

struct Screen {
    std::array<uint8_t, kScreenBytes> mem{};
    int col = 1, row = 1;  // cursor
    int winTop = 1, winBottom = 24;
    uint8_t attr = 0x07;  // attribute for written characters
    bool cursorVisible = true;
    // The terminal's cursor style (DECSCUSR: 1 blinking block, 3 blinking
    // underline ...); 0 leaves the terminal's own style alone.
    int cursorStyle = 0;
    int bells = 0;  // bells rung since the renderer last looked
};

// The one local screen of the program.
Screen& LocalScreen();

inline uint8_t ScreenChar(const Screen& s, int col, int row) {
    return s.mem[((row - 1) * kScreenCols + (col - 1)) * 2];
}
inline uint8_t ScreenAttr(const Screen& s, int col, int row) {
    return s.mem[((row - 1) * kScreenCols + (col - 1)) * 2 + 1];
}

// Clears the whole screen to blanks in light grey on black, window rows 1-24, cursor home.
void ScreenReset(Screen& s);

// Sets the window rows; the cursor goes to the window's top left.
void ScreenSetWindow(Screen& s, int top, int bottom);

// Writes one byte as the PC teletype does: 7 rings the bell, 8 moves left,
// 10 moves down (scrolling), 13 goes to column 1, any other byte is drawn.
void ScreenPutChar(Screen& s, uint8_t ch);
void ScreenWrite(Screen& s, std::string_view text);

// Moves the cursor as ScreenPutChar would for the byte, without drawing or
// scrolling: the cursor of a screen that is switched off.
void ScreenMoveCursor(Screen& s, uint8_t ch);

// Clears the window in the current attribute and homes the cursor in it.
void ScreenClearWindow(Screen& s);

// Clears from the cursor to the end of its row in the current attribute.
void ScreenClearToEol(Screen& s);

// Moves the cursor; a position outside the window is ignored.
void ScreenGotoXY(Screen& s, int col, int row);

// Sets foreground (0-15, +128 or 16-31 blinking) and background (0-7) of the attribute.
void ScreenSetForeground(Screen& s, int fore);
void ScreenSetBackground(Screen& s, int back);

// The row as text, trailing blanks kept (for tests and messages).
std::string ScreenRowText(const Screen& s, int row);

}  // namespace platform
