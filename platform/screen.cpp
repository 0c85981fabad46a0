#include "platform/screen.h"

#include <algorithm>
#include <cstring>

namespace platform {

Screen& LocalScreen() {
    static Screen screen = [] {
        Screen s;
        ScreenReset(s);
        return s;
    }();
    return screen;
}

namespace {

uint8_t* CellAt(Screen& s, int col, int row) { return &s.mem[((row - 1) * kScreenCols + (col - 1)) * 2]; }

void BlankRow(Screen& s, int row, int fromCol) {
    for (int c = fromCol; c <= kScreenCols; ++c) {
        uint8_t* cell = CellAt(s, c, row);
        cell[0] = ' ';
        cell[1] = s.attr;
    }
}

void ScrollWindowUp(Screen& s) {
    for (int r = s.winTop; r < s.winBottom; ++r)
        std::memcpy(CellAt(s, 1, r), CellAt(s, 1, r + 1), kScreenCols * 2);
    BlankRow(s, s.winBottom, 1);
}

void LineFeed(Screen& s) {
    if (s.row >= s.winBottom)
        ScrollWindowUp(s);
    else
        ++s.row;
}

}  // namespace

void ScreenReset(Screen& s) {
    for (int i = 0; i < kScreenBytes; i += 2) {
        s.mem[i] = ' ';
        s.mem[i + 1] = 0x07;
    }
    s.attr = 0x07;
    s.winTop = 1;
    s.winBottom = 24;
    s.col = 1;
    s.row = 1;
    s.cursorVisible = true;
    s.bells = 0;
}

void ScreenSetWindow(Screen& s, int top, int bottom) {
    top = std::clamp(top, 1, kScreenRows);
    bottom = std::clamp(bottom, top, kScreenRows);
    s.winTop = top;
    s.winBottom = bottom;
    s.col = 1;
    s.row = top;
}

void ScreenPutChar(Screen& s, uint8_t ch) {
    switch (ch) {
    case 7: ++s.bells; return;
    case 8:
        if (s.col > 1) --s.col;
        return;
    case 10: LineFeed(s); return;
    case 13: s.col = 1; return;
    default: break;
    }
    uint8_t* cell = CellAt(s, s.col, s.row);
    cell[0] = ch;
    cell[1] = s.attr;
    if (++s.col > kScreenCols) {
        s.col = 1;
        LineFeed(s);
    }
}

void ScreenMoveCursor(Screen& s, uint8_t ch) {
    switch (ch) {
    case 7: return;
    case 8:
        if (s.col > 1) --s.col;
        return;
    case 10:
        if (s.row < s.winBottom) ++s.row;
        return;
    case 13: s.col = 1; return;
    default: break;
    }
    if (++s.col > kScreenCols) {
        s.col = 1;
        if (s.row < s.winBottom) ++s.row;
    }
}

void ScreenWrite(Screen& s, std::string_view text) {
    for (char c : text) ScreenPutChar(s, static_cast<uint8_t>(c));
}

void ScreenClearWindow(Screen& s) {
    for (int r = s.winTop; r <= s.winBottom; ++r) BlankRow(s, r, 1);
    s.col = 1;
    s.row = s.winTop;
}

void ScreenClearToEol(Screen& s) { BlankRow(s, s.row, s.col); }

void ScreenGotoXY(Screen& s, int col, int row) {
    if (col < 1 || col > kScreenCols || row < s.winTop || row > s.winBottom) return;
    s.col = col;
    s.row = row;
}

void ScreenSetForeground(Screen& s, int fore) {
    int blink = (fore & 0x80) || (fore >= 16 && fore < 32) ? 0x80 : 0;
    s.attr = static_cast<uint8_t>((s.attr & 0x70) | (fore & 0x0F) | blink);
}

void ScreenSetBackground(Screen& s, int back) {
    s.attr = static_cast<uint8_t>((s.attr & 0x8F) | ((back & 0x07) << 4));
}

std::string ScreenRowText(const Screen& s, int row) {
    std::string text;
    for (int c = 1; c <= kScreenCols; ++c) text += static_cast<char>(ScreenChar(s, c, row));
    return text;
}

}  // namespace platform
