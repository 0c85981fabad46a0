#include "door/room/window_editor.h"

#include "platform/ascii.h"
#include "platform/text_file.h"

namespace door {

namespace {

constexpr const char* kActionMark =
    "\xDB"
    "D";

int RowOf(const ChatWindow& win, int line) { return win.WindowTop + line; }

// The lines and cursor of a wiped window.
void WipeText(ChatWindow& win, int lines) {
    win.CursorCol = 2;
    win.CurLine = 0;
    for (int p = 0; p < lines; ++p) win.WindowText[static_cast<size_t>(p)].clear();
}

EditOutcome CarriageReturn(ChatWindow& win, int lines, bool local, const WindowCanvas& canvas) {
    EditOutcome outcome;
    std::string& line = win.WindowText[win.CurLine];
    if (!line.empty()) {
        if (line[0] == '/' && line.size() > 1) line[1] = platform::AsciiUpper(line[1]);
        if (!local && line.rfind(kActionMark, 0) == 0) canvas.actionLine(line);
    }
    // The action may have filled the window with its box or picture.
    std::string& current = win.WindowText[win.CurLine];
    if (current == "/?" || current == "/X") {
        bool leave = current == "/X";
        if (!leave || local) {
            if (!leave && local) outcome.menuRequested = true;
            current.clear();
            canvas.moveTo(2, RowOf(win, win.CurLine));
            canvas.put(2, "   ");
            win.CursorCol = 2;
            if (leave) outcome.leave = true;
        }
    } else {
        ++win.CurLine;
        win.CursorCol = 2;
        canvas.moveTo(2, RowOf(win, win.CurLine));
    }
    if (win.CurLine >= lines) {
        WipeText(win, lines);
        win.FirstEditableLine = 0;
        canvas.wipe();
    } else {
        win.WindowText[win.CurLine].clear();
    }
    return outcome;
}

void Backspace(ChatWindow& win, const WindowCanvas& canvas) {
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
    canvas.moveTo(win.CursorCol, row);
    canvas.put(win.CursorCol, " ");
    canvas.moveTo(win.CursorCol, row);
}

void Character(ChatWindow& win, int lines, int ink, uint8_t ch, const WindowCanvas& canvas) {
    std::string& line = win.WindowText[win.CurLine];
    // Typing behind an action's letters is invisible, as the action line is.
    canvas.foreground(line.find(kActionMark) != std::string::npos ? 0 : ink);
    int row = RowOf(win, win.CurLine);
    canvas.moveTo(win.CursorCol, row);
    char c = static_cast<char>(ch);
    canvas.put(win.CursorCol, std::string_view(&c, 1));
    ++win.CursorCol;
    // A line holds at most 255 characters, as every text does; only one
    // read from a history file can be that long before typing reaches it.
    if (line.size() < platform::kMaxText) line += c;
    if (line.size() < kLineWidth) return;

    std::string moved;
    size_t blank = line.find_last_of(' ', line.size() - 2);
    if (blank != std::string::npos) {
        // The word after the last blank moves to the next line and is
        // erased from this one, together with the blank.
        moved = line.substr(blank + 1);
        int from = static_cast<int>(blank) + 2, to = static_cast<int>(line.size()) + 1;
        canvas.span(from, row, std::string(static_cast<size_t>(to - from + 1), ' '));
        line.resize(blank);
        win.CursorCol = static_cast<int16_t>(2 + moved.size());
    } else {
        win.CursorCol = 2;
    }
    ++win.CurLine;
    if (win.CurLine >= lines) {
        // Paging: the window starts again with the full line and the moved word.
        std::string previous = line;
        WipeText(win, lines);
        canvas.wipe();
        win.FirstEditableLine = 0;
        win.WindowText[0] = previous;
        win.WindowText[1] = moved;
        win.CurLine = 1;
        canvas.span(2, win.WindowTop, previous);
        canvas.span(2, win.WindowTop + 1, moved);
        win.CursorCol = static_cast<int16_t>(2 + moved.size());
    } else {
        win.WindowText[win.CurLine] = moved;
        canvas.span(2, RowOf(win, win.CurLine), moved);
    }
}

}  // namespace

EditOutcome EditWindow(ChatWindow& win, int windowLines, int ink, uint8_t byte, bool local,
                       const WindowCanvas& canvas) {
    if (byte == 0 || byte == 255 || byte == 26) return {};
    if (windowLines <= 0) return {};
    if (byte == 13) return CarriageReturn(win, windowLines, local, canvas);
    if (byte == 8 || byte == 127)
        Backspace(win, canvas);
    else
        Character(win, windowLines, ink, byte, canvas);
    return {};
}

}  // namespace door
