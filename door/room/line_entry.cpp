#include "door/room/line_entry.h"

#include "door/io/colour.h"
#include "door/io/door_state.h"
#include "door/io/keys.h"
#include "door/io/output.h"
#include "door/room/actions.h"
#include "door/room/chat_screen.h"
#include "door/room/presence.h"
#include "door/room/room_state.h"

namespace door {

namespace {

constexpr size_t kLineWidth = 76;
constexpr const char* kActionMark =
    "\xDB"
    "D";

// While the ANSI action menu is open it covers these columns; nothing is
// drawn there (the window text is still kept).
bool InMenuShadow(int col) { return Room.ActionMenuRequested && !Room.RipMode && col >= 48 && col <= 71; }

int RowOf(const ChatWindow& win, int line) { return win.WindowTop + line; }

// Writes text from a column, leaving out the part under the menu.
void WriteOutsideShadow(int col, int row, std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        int c = col + static_cast<int>(i);
        if (InMenuShadow(c)) {
            ++i;
            continue;
        }
        size_t j = i;
        while (j < text.size() && !InMenuShadow(col + static_cast<int>(j))) ++j;
        GotoXY(c, row);
        SendText(text.substr(i, j - i));
        i = j;
    }
}

void CarriageReturn(ChatWindow& win, int w, bool local) {
    std::string& line = win.WindowText[win.CurLine];
    if (!line.empty()) {
        if (line[0] == '/' && line.size() > 1 && line[1] >= 'a' && line[1] <= 'z')
            line[1] = static_cast<char>(line[1] - 'a' + 'A');
        if (!local && line.rfind(kActionMark, 0) == 0) ReceiveAction(w, line);
    }
    std::string& current = win.WindowText[win.CurLine];
    if (current == "/?" || current == "/X") {
        bool leave = current == "/X";
        if (!leave || local) {
            if (!leave && local) Room.ActionMenuRequested = true;
            current.clear();
            GotoXY(2, RowOf(win, win.CurLine));
            SendText("   ");
            win.CursorCol = 2;
            if (leave) Room.Leaving = true;
        }
    } else {
        ++win.CurLine;
        win.CursorCol = 2;
        GotoXY(2, RowOf(win, win.CurLine));
    }
    if (win.CurLine >= Room.WindowLines) {
        win.CurLine = 0;
        win.CursorCol = 2;
        win.FirstEditableLine = 0;
        ClearWindow(w);
    } else {
        win.WindowText[win.CurLine].clear();
    }
}

void Backspace(ChatWindow& win) {
    if (win.CursorCol > 2) {
        --win.CursorCol;
        std::string& line = win.WindowText[win.CurLine];
        if (!line.empty()) line.pop_back();
    } else if (win.CurLine > win.FirstEditableLine) {
        --win.CurLine;
        win.CursorCol = static_cast<int16_t>(2 + win.WindowText[win.CurLine].size());
    } else {
        win.CurLine = win.FirstEditableLine;
        win.CursorCol = 2;
        win.WindowText[win.CurLine].clear();
    }
    int row = RowOf(win, win.CurLine);
    GotoXY(win.CursorCol, row);
    if (!InMenuShadow(win.CursorCol)) SendText(" ");
    GotoXY(win.CursorCol, row);
}

void Character(ChatWindow& win, int w, uint8_t ch) {
    std::string& line = win.WindowText[win.CurLine];
    SetForeground(line.find(kActionMark) != std::string::npos ? 0 : w + 10);
    int row = RowOf(win, win.CurLine);
    GotoXY(win.CursorCol, row);
    char c = static_cast<char>(ch);
    if (!InMenuShadow(win.CursorCol)) SendText(std::string_view(&c, 1));
    ++win.CursorCol;
    line += c;
    if (line.size() < kLineWidth) return;

    std::string moved;
    size_t blank = line.find_last_of(' ', line.size() - 2);
    if (blank != std::string::npos) {
        // The word after the last blank moves to the next line and is
        // erased from this one, together with the blank.
        moved = line.substr(blank + 1);
        int from = static_cast<int>(blank) + 2, to = static_cast<int>(line.size()) + 1;
        WriteOutsideShadow(from, row, std::string(static_cast<size_t>(to - from + 1), ' '));
        line.resize(blank);
        win.CursorCol = static_cast<int16_t>(2 + moved.size());
    } else {
        win.CursorCol = 2;
    }
    ++win.CurLine;
    if (win.CurLine >= Room.WindowLines) {
        std::string previous = line;
        ClearWindow(w);
        win.FirstEditableLine = 0;
        win.WindowText[0] = previous;
        win.WindowText[1] = moved;
        win.CurLine = 1;
        WriteOutsideShadow(2, win.WindowTop, previous);
        WriteOutsideShadow(2, win.WindowTop + 1, moved);
        win.CursorCol = static_cast<int16_t>(2 + moved.size());
    } else {
        win.WindowText[win.CurLine] = moved;
        WriteOutsideShadow(2, RowOf(win, win.CurLine), moved);
    }
}

}  // namespace

bool HandleLocalKey() {
    if (!KeyWaiting()) return false;
    Room.CurrentChar = WaitPrintableKey();
    if (Room.CurrentChar == 27 || Room.CurrentChar == 0) {
        while (KeyWaiting()) WaitPrintableKey();
        return true;
    }
    if (Room.Leaving) return true;
    ProcessChar(OwnWindow(), Door.NodeNumber);
    if (Room.RoomCount > 1)
        for (int i = 1; i <= Room.RoomCount - 1; ++i) QueueChar(i, Room.CurrentChar);
    return true;
}

void ProcessChar(int w, int source) {
    uint8_t ch = Room.CurrentChar;
    if (ch == 0 || ch == 255 || ch == 26) return;
    if (w < 1 || w >= kSlotCount || Room.WindowLines <= 0) return;
    ChatWindow& win = Room.Window[w];
    bool local = source == Door.NodeNumber;
    if (ch == 13)
        CarriageReturn(win, w, local);
    else if (ch == 8 || ch == 127)
        Backspace(win);
    else
        Character(win, w, ch);
}

}  // namespace door
