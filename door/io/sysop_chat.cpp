#include "door/io/sysop_chat.h"

#include <string>

#include "door/io/colour.h"
#include "door/io/door_state.h"
#include "door/io/keys.h"
#include "door/io/output.h"
#include "platform/screen.h"

namespace door {

namespace {
constexpr const char* kPromptMark = "\xAF";

int LocalRow() { return platform::LocalScreen().row; }
int LocalCol() { return platform::LocalScreen().col; }
}  // namespace

void ChatScroll(bool newLine) {
    if (LocalRow() == 24) {
        ClearLines(1, 19, 21);
        GotoXY(1, 19);
        SendText(kPromptMark);
    } else if (newLine) {
        SendLine("");
    }
    if (LocalRow() == 22) {
        ClearLines(1, 22, 24);
        GotoXY(1, 22);
    }
}

void SysopChat() {
    GotoXY(1, 19);
    SetColor(kBlack, kBrown);
    SendText(" The SYSOP wants to chat with you.       [ESC] to exit.");
    ClearToEol();
    SetColor(kLightGrey, kBlack);
    ClearLines(1, 20, 24);
    GotoXY(1, 20);
    SendText(kPromptMark);
    SetForeground(kLightCyan);

    bool sourceRemote = false;
    int wrapCol = 0;
    std::string word;
    uint8_t key = 0;
    while (key != 27) {
        key = WaitKey();
        if (Door.LastKeyRemote != sourceRemote) {
            SetForeground(Door.LastKeyRemote ? 14 : 11);
            sourceRemote = Door.LastKeyRemote;
        }
        char c = static_cast<char>(key);
        SendText(std::string_view(&c, 1));
        if (key == 8) {
            SendText(" \b");
            if (!word.empty()) word.pop_back();
        } else if (key == 13) {
            if (LocalRow() > 23) {
                ChatScroll(false);
            } else {
                SendText("\n");
                if (LocalRow() == 22) ChatScroll(false);
                SendText(kPromptMark);
            }
            wrapCol = 0;
            word.clear();
        } else if (key == ' ') {
            wrapCol = LocalCol();
            word.clear();
        } else {
            word += c;
        }
        if (LocalCol() > 75) {
            if (wrapCol == 0) {
                ChatScroll(true);
            } else {
                // The cursor column is the caller's, also with the local
                // screen off; a row holds at most 80 of them to take back.
                for (int n = 0; n < platform::kScreenCols && LocalCol() > wrapCol; ++n) SendText("\b \b");
                ChatScroll(true);
                SendText(word);
            }
            // The word has moved once; a word longer than a row wraps where it stands.
            wrapCol = 0;
            word.clear();
        }
    }
    SetColor(kLightGrey, kBlack);
    ClearLines(1, 19, 24);
}

}  // namespace door
