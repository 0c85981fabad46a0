#include "platform/screen_render.h"

#include <algorithm>

#include "platform/cp437.h"

namespace platform {

namespace {

// PC colour order (blue is 1, red 4) to ANSI colour order (red is 1, blue 4).
constexpr int kAnsiOfPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};

void MoveTo(std::string& out, Screen& shown, int col, int row) {
    if (shown.col == col && shown.row == row) return;
    out += "\x1b[" + std::to_string(row) + ";" + std::to_string(col) + "H";
    shown.col = col;
    shown.row = row;
}

// Draws one cell at the terminal's cursor, which must already be there.
void PutCell(std::string& out, Screen& shown, bool& penKnown, int col, int row, uint8_t ch, uint8_t attr) {
    if (!penKnown || shown.attr != attr) {
        out += RenderAttribute(attr);
        shown.attr = attr;
        penKnown = true;
    }
    out += Utf8(Cp437ToUnicode(ch));
    size_t at = ((row - 1) * kScreenCols + (col - 1)) * 2;
    shown.mem[at] = ch;
    shown.mem[at + 1] = attr;
    // With autowrap off the cursor stays on the last column; treat it as
    // unknown there so the next cell is always placed explicitly.
    shown.col = col < kScreenCols ? col + 1 : 0;
}

}  // namespace

std::string RenderAttribute(uint8_t attr) {
    int fore = attr & 0x0F;
    int back = (attr >> 4) & 0x07;
    std::string sgr = "\x1b[0;";
    if (attr & 0x80) sgr += "5;";
    int foreCode = (fore < 8 ? 30 : 90) + kAnsiOfPc[fore & 7];
    sgr += std::to_string(foreCode) + ";" + std::to_string(40 + kAnsiOfPc[back]) + "m";
    return sgr;
}

std::string RenderDiff(RenderState& state, Screen& screen) {
    std::string out;
    Screen& shown = state.shown;
    bool first = !state.valid;
    bool penKnown = !first;
    if (first) {
        out += "\x1b[0m\x1b[?7l\x1b[2J";
        shown.col = 0;
        shown.row = 0;
    }
    for (int row = 1; row <= kScreenRows; ++row) {
        for (int col = 1; col <= kScreenCols; ++col) {
            uint8_t ch = ScreenChar(screen, col, row);
            uint8_t attr = ScreenAttr(screen, col, row);
            if (!first && ch == ScreenChar(shown, col, row) && attr == ScreenAttr(shown, col, row)) continue;
            MoveTo(out, shown, col, row);
            PutCell(out, shown, penKnown, col, row, ch, attr);
        }
    }
    MoveTo(out, shown, std::clamp(screen.col, 1, kScreenCols), std::clamp(screen.row, 1, kScreenRows));
    if (first || shown.cursorVisible != screen.cursorVisible) {
        out += screen.cursorVisible ? "\x1b[?25h" : "\x1b[?25l";
        shown.cursorVisible = screen.cursorVisible;
    }
    if (screen.cursorStyle != shown.cursorStyle) {
        out += "\x1b[" + std::to_string(screen.cursorStyle) + " q";
        shown.cursorStyle = screen.cursorStyle;
    }
    if (screen.bells > 0) out.append(static_cast<size_t>(screen.bells), '\a');
    screen.bells = 0;
    state.valid = true;
    return out;
}

}  // namespace platform
