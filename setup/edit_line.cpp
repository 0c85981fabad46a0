// The one-line editor: a box on rows 6-14 at the left edge with the title
// and a sunken input strip on row 11, the input starting at column 8. The
// editing itself is line_edit's; a value longer than the strip scrolls in it.
#include <algorithm>

#include "setup/dialogs.h"
#include "setup/fields.h"
#include "setup/input.h"
#include "setup/line_edit.h"
#include "setup/setup_flow.h"
#include "setup/screen_draw.h"
#include "setup/setup_state.h"

namespace setup {

namespace {

constexpr int kBoxTop = 6, kBoxBottom = 14;
constexpr int kTitleRow = 8;
constexpr int kInputCol = 8, kInputRow = 11;
constexpr int kNoteRow = 5;  // above the box: why the last value was refused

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

void AskAbort() {
    SetupState& st = Setup();
    const char answer =
        AskYesNo({"Leave doorcfg now?", "Yes: nothing is saved, the", "file stays as it was."}, 0);
    if (answer == 'Y') EndSetup(0);
    st.abort = false;
    st.saveNow = false;
}

namespace {

void DrawText(const LineEdit& e, int col, int row, int width, int fore, int back) {
    PutBlanks(col, row, width, fore, back);
    PutText(col, row, ShownPart(e, width), fore, back);
    PlaceCursor(col + ShownCursor(e), row);
    SetCursor(e.insert ? Cursor::Normal : Cursor::Block);
}

}  // namespace

std::string EditLine(int col, int row, int fore, int back, std::string_view title, std::string_view initial,
                     int width, int help, bool number) {
    SetupState& st = Setup();
    if (width >= 3) {
        RestoreScreen(st.background);
        DrawBox(title, width, back);
        if (!st.note.empty()) PutText(1, kNoteRow, st.note, kYellow, kRed);
        col = kInputCol;
        row = kInputRow;
    }
    PutBlanks(col, row, width, fore, back);
    const ScreenCopy editor = SaveScreen();  // to come back to after a question
    LineEdit edit = StartEdit(TrimRight(initial), width, number);
    for (;;) {
        DrawText(edit, col, row, width, fore, back);
        Event ev = WaitEvent();
        if (ev.gridNumber != 0) edit = StartEdit(std::to_string(ev.gridNumber), width, false);
        if (ev.key == kEsc) {
            st.abort = true;
            break;
        }
        if (ev.key == kEnter) break;
        if (ev.ext == kF3) {
            st.saveNow = true;
            break;
        }
        if (ev.ext == kF1) {
            ShowHelp(help);
        } else if (ev.ext == kF2) {
            ShowCurrentSetup(2);
        } else if (ev.key == kCtrlC && ev.ext == 0) {
            AskAbort();
            RestoreScreen(editor);
        } else {
            EditKeyPress(edit, ev.key, ev.ext, width);
        }
    }
    std::string text = edit.text;
    if (!text.empty() && static_cast<int>(text.size()) <= width)
        text.resize(static_cast<size_t>(width) + 1, ' ');
    return text;
}

}  // namespace setup
