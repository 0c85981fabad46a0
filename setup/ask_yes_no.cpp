// The yes/no dialog: a frame on rows 5-9 with three prompt lines and, on
// rows 10-13, a bar with three buttons that sink when chosen.
#include <string>

#include "setup/dialogs.h"
#include "setup/input.h"
#include "setup/screen_draw.h"
#include "setup/setup_state.h"

namespace setup {

namespace {

constexpr int kPromptWidth = 29;
constexpr int kButtonRow = 11;
constexpr int kBarBack = kBlue;

struct Button {
    const char* face;  // as drawn, 7 cells
    int col;           // of the face when raised
    int clickFrom, clickTo;
    char answer;
};
constexpr Button kButtons[] = {
    {"[Y]es  ", 4, 3, 10, 'Y'},
    {"[N]o   ", 14, 14, 20, 'N'},
    {"[ESC]  ", 24, 24, 31, kEsc},
};

void DrawButton(const Button& b, bool pressed) {
    int col = pressed ? b.col + 1 : b.col;
    PutBlanks(b.col, kButtonRow, 8, kBlack, kBarBack);
    PutBlanks(b.col, kButtonRow + 1, 8, kBlack, kBarBack);
    PutText(col, kButtonRow, b.face, kWhite, kGreen);
    PutText(col + 1, kButtonRow, std::string_view(b.face).substr(1, b.answer == kEsc ? 3 : 1), kYellow,
            kGreen);
    if (!pressed) {
        PutText(b.col + 7, kButtonRow, "\xDC", kBlack, kBarBack);  // the shadow
        PutText(b.col + 1, kButtonRow + 1, std::string(7, '\xDF'), kBlack, kBarBack);
    }
}

void DrawDialog(const std::array<std::string, 3>& prompt, char pressed) {
    PutText(1, 5, "\xC9" + std::string(31, '\xCD') + "\xBB", kBlue, kLightGrey);
    for (int row = 6; row <= 8; ++row) {
        PutText(1, row, "\xBA", kBlue, kLightGrey);
        PutBlanks(2, row, 31, kWhite, kLightGrey);
        PutText(33, row, "\xBA", kBlue, kLightGrey);
        std::string line = prompt[row - 6].substr(0, kPromptWidth);
        line.resize(kPromptWidth, ' ');
        PutText(3, row, line, kWhite, kLightGrey);
    }
    PutText(1, 9, "\xC8" + std::string(31, '\xCD') + "\xBC", kBlue, kLightGrey);
    for (int row = 10; row <= 13; ++row) PutBlanks(1, row, 33, kWhite, kBarBack);
    for (const Button& b : kButtons) DrawButton(b, b.answer == pressed);
}

// The answer an event gives: a key, or a click on a button; 0 for none.
char AnswerOf(const Event& e) {
    for (const Button& b : kButtons) {
        if (e.click && e.row == kButtonRow && e.col >= b.clickFrom && e.col <= b.clickTo) return b.answer;
        if (e.key != 0 && UpperKey(e.key) == static_cast<uint8_t>(b.answer)) return b.answer;
    }
    return 0;
}

}  // namespace

char AskYesNo(const std::array<std::string, 3>& prompt, int help) {
    SetupState& st = Setup();
    RestoreScreen(st.background);
    SetCursor(Cursor::Hidden);
    DrawDialog(prompt, 0);
    char answer = 0;
    bool done = false;
    while (!done) {
        Event e = WaitEvent();
        answer = AnswerOf(e);
        if (answer != 0) {
            DrawDialog(prompt, answer);
            done = true;
        }
        if (e.ext == kF1) {
            ShowHelp(help);
        } else if (e.ext == kF2) {
            ShowCurrentSetup(1);
        } else if (e.ext == kF3) {
            st.saveNow = true;
            done = true;
        } else {
            Pause(300);
        }
        DrawDialog(prompt, 0);
    }
    if (answer == kEsc) st.abort = true;
    Pause(100);
    RestoreScreen(st.background);
    SetCursor(Cursor::Block);
    return answer;
}

}  // namespace setup
