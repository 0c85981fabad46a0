// The one-line editor: a box on rows 6-14 at the left edge with the title
// and a sunken input strip on row 11, the input starting at column 8.
#include <algorithm>

#include "setup/dialogs.h"
#include "setup/fields.h"
#include "setup/input.h"
#include "setup/screen_draw.h"
#include "setup/setup_state.h"

namespace setup {

namespace {

constexpr int kBoxTop = 6, kBoxBottom = 14;
constexpr int kTitleRow = 8;
constexpr int kInputCol = 8, kInputRow = 11;

// Wide enough for the title and for the input strip with its margins.
int BoxWidth(std::string_view title, int width) {
    return std::max(static_cast<int>(title.size()) + 4, kInputCol + width + 2);
}

// A lattice of light green lines around a white-on-grey panel.
void DrawBox(std::string_view title, int width, int back) {
    const int w = BoxWidth(title, width);
    for (int row = kBoxTop; row <= kBoxBottom; ++row) {
        const bool edge = row == kBoxTop || row == kBoxBottom;
        for (int col = 1; col <= w; ++col) {
            const bool side = col == 1 || col == w;
            if (!edge && !side) continue;
            const bool cross = (edge && col % 2 == 1) || (side && row % 2 == 0) || (edge && side);
            const char* ch = cross ? "\xCE" : edge ? "\xCD" : "\xBA";
            PutText(col, row, ch, kLightGreen, kBlack);
        }
        if (!edge) PutBlanks(2, row, w - 2, kWhite, kLightGrey);
    }
    const int titleCol = 2 + (w - 2 - static_cast<int>(title.size())) / 2;
    PutText(titleCol, kTitleRow, title, kWhite, kLightGrey);
    PutText(kInputCol - 1, kInputRow, std::string(static_cast<size_t>(width) + 2, '\xB0'), kLightGrey, back);
}

}  // namespace

std::string EditLine(int col, int row, int fore, int back, std::string_view title, std::string_view initial,
                     int width, int help) {
    SetupState& st = Setup();
    if (width >= 3) {
        RestoreScreen(st.background);
        DrawBox(title, width, back);
        col = kInputCol;
        row = kInputRow;
    }
    PutBlanks(col, row, width, fore, back);
    std::string text = TrimRight(initial);
    PutText(col, row, text, fore, back);
    SetCursor(Cursor::Block);
    for (;;) {
        PlaceCursor(col + static_cast<int>(text.size()), row);
        Event e = WaitEvent();
        if (e.gridNumber != 0) {
            PutBlanks(col, row, width, fore, back);
            text = std::to_string(e.gridNumber);
            PutText(col, row, text, fore, back);
        }
        if (e.key == kEsc) {
            st.abort = true;
            break;
        }
        if (e.key == kEnter) break;
        if (e.ext == kF3) {
            st.saveNow = true;
            break;
        }
        if (e.ext == kF1) {
            ShowHelp(help);
        } else if (e.ext == kF2) {
            ShowCurrentSetup(2);
            SetCursor(Cursor::Block);
        } else if (IsBackspace(e.key)) {
            if (!text.empty()) {
                text.pop_back();
                PutBlanks(col + static_cast<int>(text.size()), row, 1, fore, back);
            }
        } else if (IsTypable(e.key) && static_cast<int>(text.size()) < width) {
            const uint8_t ch = text.empty() ? UpperKey(e.key) : e.key;
            PutText(col + static_cast<int>(text.size()), row, std::string(1, static_cast<char>(ch)), fore,
                    back);
            text += static_cast<char>(ch);
        }
    }
    if (!text.empty() && static_cast<int>(text.size()) <= width)
        text.resize(static_cast<size_t>(width) + 1, ' ');
    return text;
}

}  // namespace setup
