#include "setup/screen_draw.h"

#include <algorithm>

#include "platform/console.h"
#include "setup/crunch.h"

namespace setup {

namespace {

platform::Screen& Scr() { return platform::LocalScreen(); }

// DECSCUSR styles: the PC cursor blinks, as a block or as an underline.
constexpr int kBlockStyle = 1;
constexpr int kUnderlineStyle = 3;

}  // namespace

uint8_t Attribute(int fore, int back) {
    int blink = fore >= 16 && fore < 32 ? 0x80 : 0;
    return static_cast<uint8_t>((fore & 0x0F) | ((back & 0x07) << 4) | blink);
}

void PutText(int col, int row, std::string_view text, int fore, int back, int lastCol) {
    if (row < 1 || row > platform::kScreenRows) return;
    lastCol = std::min(lastCol, platform::kScreenCols);
    const uint8_t attr = Attribute(fore, back);
    for (size_t i = 0; i < text.size(); ++i) {
        const int c = col + static_cast<int>(i);
        if (c > lastCol) break;
        if (c < 1) continue;
        const size_t at = (static_cast<size_t>(row - 1) * platform::kScreenCols + (c - 1)) * 2;
        Scr().mem[at] = static_cast<uint8_t>(text[i]);
        Scr().mem[at + 1] = attr;
    }
}

void PutBlanks(int col, int row, int count, int fore, int back) {
    if (count > 0) PutText(col, row, std::string(static_cast<size_t>(count), ' '), fore, back);
}

void ClearScreen(int fore, int back) {
    for (int row = 1; row <= platform::kScreenRows; ++row)
        PutBlanks(1, row, platform::kScreenCols, fore, back);
    Scr().attr = Attribute(fore, back);
}

void DrawImage(const ScreenImage& image, int col, int row) {
    ExpandCrunched(image.Codes(), col, row, std::span<uint8_t, platform::kScreenBytes>(Scr().mem));
}

ScreenCopy SaveScreen() { return Scr().mem; }

void RestoreScreen(const ScreenCopy& copy) { Scr().mem = copy; }

void SetCursor(Cursor shape) {
    Scr().cursorVisible = shape != Cursor::Hidden;
    if (shape != Cursor::Hidden) Scr().cursorStyle = shape == Cursor::Block ? kBlockStyle : kUnderlineStyle;
}

void PlaceCursor(int col, int row) {
    Scr().col = std::clamp(col, 1, platform::kScreenCols);
    Scr().row = std::clamp(row, 1, platform::kScreenRows);
}

void ErrorSweep() {
    ++Scr().bells;
    platform::ConsoleFlush();
}

}  // namespace setup
