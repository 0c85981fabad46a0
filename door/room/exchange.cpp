#include "door/room/exchange.h"

#include <array>
#include <vector>

#include "door/io/colour.h"
#include "door/io/door_state.h"
#include "door/io/output.h"
#include "door/io/share_mode.h"
#include "door/io/text_screen.h"
#include "door/io/text_util.h"
#include "door/room/line_entry.h"
#include "door/room/presence.h"
#include "door/room/room_main.h"
#include "door/room/room_state.h"
#include "platform/dos_file.h"
#include "platform/text_file.h"

namespace door {

namespace {

constexpr uint8_t kEmptyMark = 255;
// A history file holds at most a window of short lines.
constexpr size_t kHistoryReadLimit = 256 * 1024;

std::string MailboxName(const std::string& sender, const std::string& receiver) {
    return Room.ChatDir + "FNodc" + sender + "." + receiver;
}

bool Travels(uint8_t c) { return c == 8 || c == 13 || (c >= 32 && c <= 127) || c == 219 || c == 255; }

// Between the attempts of a mailbox operation the local keyboard is served,
// so typing stays live while another node holds the file.
void ServeKeyboard() {
    if (!Room.ActionMenuRequested) HandleLocalKey();
}

std::string OwnPresenceLine() { return TrimRight(Door.FirstName + " on node " + Room.MyNodeText); }

struct StagedHistory {
    std::string line1;
    std::array<std::string, kWindowTextLines> lines;
    int surplus = 0;
};

}  // namespace

bool PeekMailbox(const std::string& sender, const std::string& receiver) {
    Room.CurrentChar = 0;
    std::string name = MailboxName(sender, receiver);
    if (!FileExists(name)) return true;
    platform::TextFile file;
    bool opened = false;
    for (int attempt = 0; attempt < 51 && !opened; ++attempt) opened = platform::TextOpen(file, name, 4096);
    if (!opened) return false;
    uint8_t c = 0;
    bool settled = false;
    for (int reads = 0; reads < 901 && !settled; ++reads) {
        c = platform::TextReadChar(file);
        ServeKeyboard();
        settled = platform::TextEof(file) && Travels(c);
    }
    Room.CurrentChar = settled ? c : kEmptyMark;
    return Room.CurrentChar != kEmptyMark;
}

void PutMailbox(const std::string& sender, const std::string& receiver) {
    // HandleLocalKey changes CurrentChar between the attempts.
    char ch = static_cast<char>(Room.CurrentChar);
    for (int attempt = 0; attempt < 451; ++attempt) {
        bool written = platform::DosWriteFile(MailboxName(sender, receiver), std::string_view(&ch, 1));
        ServeKeyboard();
        if (written) return;
    }
}

void MarkMailboxEmpty(const std::string& sender, const std::string& receiver) {
    const char mark = static_cast<char>(kEmptyMark);
    for (int attempt = 0; attempt < 41; ++attempt) {
        bool written = platform::DosWriteFile(MailboxName(sender, receiver), std::string_view(&mark, 1));
        ServeKeyboard();
        if (written) return;
    }
}

bool SendPending() {
    bool moved = false;
    for (int i = 1; i <= Room.RoomCount - 1; ++i) {
        if (PeekMailbox(Room.MyNodeText, Room.SlotNode[i])) continue;
        uint8_t ch = DequeueChar(i);
        if (ch == 0) continue;
        Room.CurrentChar = ch;
        PutMailbox(Room.MyNodeText, Room.SlotNode[i]);
        moved = true;
    }
    return moved;
}

bool ReceivePending() {
    bool moved = false;
    for (int i = 1; i <= Room.RoomCount - 1; ++i) {
        if (!PeekMailbox(Room.SlotNode[i], Room.MyNodeText)) continue;
        // A missing mailbox also peeks as full, with character 0; only a
        // real character counts as traffic, so that one that can never be
        // created (a directory of that name) does not keep the loop from
        // idling and serving signals.
        if (Room.CurrentChar != 0) moved = true;
        ProcessChar(i, kRemoteSource);
        MarkMailboxEmpty(Room.SlotNode[i], Room.MyNodeText);
    }
    return moved;
}

void WriteHistoryFiles() {
    const ChatWindow& own = Room.Window[OwnWindow()];
    std::string content = OwnPresenceLine() + "\r\n";
    for (int l = 0; l < Room.WindowLines && l < kWindowTextLines; ++l)
        if (!own.WindowText[l].empty()) content += own.WindowText[l] + "\r\n";
    for (int i = 1; i <= Room.ScanCount - 1; ++i) {
        std::string name = Room.ChatDir + "DB" + Room.SlotNode[i] + "." + Room.MyNodeText;
        for (int attempt = 0; attempt < 201; ++attempt)
            if (platform::DosWriteFile(name, content)) break;
    }
}

namespace {

void RestoreOwnLines() {
    std::array<std::string, kWindowTextLines>& saved = Room.MyLinesSaved;
    int last = -1;
    for (int idx = 10; idx >= 0; --idx) {
        if (saved[idx] == " " || saved[idx].find('\x02') != std::string::npos) saved[idx].clear();
        if (!saved[idx].empty()) {
            last = idx;
            break;
        }
    }
    ChatWindow& own = Room.Window[OwnWindow()];
    int lines = Room.WindowLines;
    if (last > 0) {
        int start = last - (lines - 1) - own.FirstEditableLine;
        if (start < 0) start = 0;
        for (int x = 0; x < lines; ++x) {
            while (x + start < kWindowTextLines && saved[x + start].empty() && x + start < lines - 1) ++start;
            own.WindowText[x] = x + start < kWindowTextLines ? saved[x + start] : std::string();
        }
    } else {
        for (int x = 0; x < lines; ++x) own.WindowText[x] = saved[x];
    }
}

void RedrawWindow(int w) {
    ChatWindow& win = Room.Window[w];
    win.FirstEditableLine = 0;
    SetColor(w + 10, 0);
    int n = 0;
    for (int l = 0; l < Room.WindowLines; ++l) {
        std::string& line = win.WindowText[l];
        if (line == " " || line.find('\x02') != std::string::npos) line.clear();
        if (line.empty()) continue;
        ++n;
        int row = win.WindowTop + l;
        GotoXY(2, row);
        if (line[0] != '~') {
            SendText(line);
            continue;
        }
        if (l == 1) {
            SetColor(w + 2, 0);
            SendText("\xBA");
            SendShaded(0, line, w + 3);
            // The box's right bar is white, as ShowAction draws it.
            GotoXY(78, row);
            SetColor(15, 0);
            SendText("\xBA");
        } else {
            SendShaded(0, line, w + 2);
        }
        SetColor(w + 10, 0);
    }
    win.CurLine = static_cast<int16_t>(n < Room.WindowLines ? n : Room.WindowLines - 1);
    win.CursorCol = static_cast<int16_t>(2 + TrimRight(win.WindowText[win.CurLine]).size());
}

}  // namespace

void ReadHistoryFiles() {
    std::vector<StagedHistory> staged;
    for (const std::string& name : platform::DosFindFiles(Room.ChatDir + "DB" + Room.MyNodeText + ".*")) {
        if (staged.size() >= 5) break;
        std::string path = Room.ChatDir + name;
        platform::TextFile file;
        bool opened = false;
        for (int attempt = 0; attempt < 501 && !opened; ++attempt)
            opened = platform::TextOpen(file, path, kHistoryReadLimit);
        if (!opened) {
            ShowStatus("Could not read file! <" + name + ">");
            continue;
        }
        StagedHistory h;
        platform::TextReadLine(file, h.line1);
        std::string line;
        for (int idx = 0; idx < kWindowTextLines && platform::TextReadLine(file, line); ++idx) {
            h.lines[idx] = line;
            if (idx >= Room.WindowLines) ++h.surplus;
        }
        platform::DosDeleteFile(path);
        staged.push_back(std::move(h));
    }
    for (const StagedHistory& h : staged) {
        for (int j = 1; j <= Room.RoomCount - 1; ++j) {
            if (TrimRight(h.line1) != TrimRight(Room.SlotName[j])) continue;
            for (int x = 0; x < Room.WindowLines; ++x) {
                int from = x + h.surplus;
                Room.Window[j].WindowText[x] = from < kWindowTextLines ? h.lines[from] : std::string();
            }
        }
    }
    RestoreOwnLines();
    for (int w = 1; w <= Room.RoomCount; ++w) RedrawWindow(w);
}

void IncomingCheck() {
    if (!FileExists(Room.ChatDir + "INCOM.dat")) return;
    GotoXY(1, 2);
    Room.IncomingShown = true;
    ShowTextFile("INCOMING.ANS");
    RemoveIncomingNotice();
}

void WriteIncomingNotice() {
    if (Room.RoomCount > 1) return;
    for (int attempt = 0; attempt < 201; ++attempt)
        if (platform::DosWriteFile(Room.ChatDir + "incom.dat", std::to_string(Room.RoomCount) + "\r\n"))
            break;
}

void RemoveIncomingNotice() {
    for (int attempt = 0; attempt < 201; ++attempt) {
        if (!FileExists(Room.ChatDir + "incom.dat")) break;
        if (platform::DosDeleteFile(Room.ChatDir + "incom.dat")) break;
    }
}

}  // namespace door
