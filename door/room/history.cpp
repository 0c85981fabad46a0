#include "door/room/history.h"

#include <array>
#include <vector>

#include "door/io/colour.h"
#include "door/io/door_state.h"
#include "door/io/output.h"
#include "door/io/text_util.h"
#include "door/room/chat_screen.h"
#include "door/room/retry.h"
#include "door/room/room_file_io.h"
#include "door/room/room_files.h"
#include "door/room/room_state.h"
#include "door/room/room_text.h"
#include "door/room/show_status.h"
#include "platform/clock.h"
#include "platform/event_wait.h"
#include "platform/text_file.h"

namespace door {

namespace {

// The history files read at one room change: one per other person, and one more.
constexpr size_t kStagedHistories = 5;

std::string OwnPresenceLine() { return TrimRight(Door.FirstName + " on node " + Room.MyNodeText); }

struct StagedHistory {
    std::string line1;
    std::array<std::string, kWindowTextLines> lines;
    int surplus = 0;
};

}  // namespace

void WriteHistoryFiles() {
    const ChatWindow& own = Room.Window[OwnWindow()];
    std::string content = OwnPresenceLine() + "\r\n";
    for (int l = 0; l < Room.WindowLines && l < kWindowTextLines; ++l)
        if (!own.WindowText[l].empty()) content += own.WindowText[l] + "\r\n";
    for (int i = 1; i <= Room.ScanCount - 1; ++i) {
        std::string name = HistoryFile(Room.SlotNode[i], Room.MyNodeText);
        Retry(kHistoryWriteTries, [&] { return RoomFileWrite(name, content); });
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
            SetColor(kWhite, kBlack);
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

namespace {

int WriterWindow(const StagedHistory& h);

// The history files addressed to this node, read and removed; with
// knownWriters only those whose writer is in the room (one whose presence
// file is not seen yet keeps it for the room change its arrival makes).
std::vector<StagedHistory> TakeHistories(bool knownWriters = false) {
    std::vector<StagedHistory> staged;
    for (const std::string& name : RoomFileList(HistoryPattern(Room.MyNodeText))) {
        if (staged.size() >= kStagedHistories) break;
        std::string path = Room.ChatDir + name;
        platform::TextFile file;
        if (!Retry(kHistoryReadTries, [&] { return RoomFileText(path, kHistoryReadLimit, file); })) {
            ShowStatus("Could not read file! <" + name + ">");
            continue;
        }
        StagedHistory h;
        platform::TextReadLine(file, h.line1);
        h.line1 = RoomTextCleaned(h.line1);
        std::string line;
        for (int idx = 0; idx < kWindowTextLines && platform::TextReadLine(file, line); ++idx) {
            h.lines[idx] = RoomTextCleaned(line);
            if (idx >= Room.WindowLines) ++h.surplus;
        }
        if (knownWriters && WriterWindow(h) == 0) continue;
        RoomFileDelete(path);
        staged.push_back(std::move(h));
    }
    return staged;
}

// The window of the person who wrote h, 0 when that person is not in the room.
int WriterWindow(const StagedHistory& h) {
    for (int j = 1; j <= Room.RoomCount - 1; ++j)
        if (TrimRight(h.line1) == TrimRight(Room.SlotName[j])) return j;
    return 0;
}

void ApplyHistory(const StagedHistory& h, int w) {
    for (int x = 0; x < Room.WindowLines; ++x) {
        int from = x + h.surplus;
        Room.Window[w].WindowText[x] = from < kWindowTextLines ? h.lines[from] : std::string();
    }
}

}  // namespace

void ReadHistoryFiles() {
    for (const StagedHistory& h : TakeHistories())
        if (int w = WriterWindow(h)) ApplyHistory(h, w);
    RestoreOwnLines();
    for (int w = 1; w <= Room.RoomCount; ++w) RedrawWindow(w);
    Room.HistoryDueUntilMs = platform::MonotonicMs() + kLateHistoryMs;
}

void RestoreOwnWindow() {
    RestoreOwnLines();
    RedrawWindow(OwnWindow());
}

void ReadLateHistories() {
    if (!platform::EventTakeChange(kHistoryChange)) return;
    if (Room.RoomCount <= 1 || platform::MonotonicMs() > Room.HistoryDueUntilMs) return;
    for (const StagedHistory& h : TakeHistories(true)) {
        int w = WriterWindow(h);
        if (w == 0) continue;
        ClearWindow(w);
        ApplyHistory(h, w);
        RedrawWindow(w);
    }
}

}  // namespace door
