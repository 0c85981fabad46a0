// Playing an action: the double-lined ACTION box in a window, the action
// message for the other nodes, and the picture actions of a room of one
// or two, whose picture reaches the other node as the shared copy
// "WAIT.ANS" in the chat directory.
#include "door/room/action_send.h"

#include <string>

#include "door/io/colour.h"
#include "door/io/output.h"
#include "door/io/text_screen.h"
#include "door/io/text_util.h"
#include "door/room/actions_load.h"
#include "door/room/chat_screen.h"
#include "door/room/mailbox.h"
#include "door/room/retry.h"
#include "door/room/room_file_io.h"
#include "door/room/room_files.h"
#include "door/room/room_state.h"
#include "door/room/room_text.h"
#include "platform/text_file.h"

namespace door {

namespace {

constexpr int kPictureLines = 50;
constexpr size_t kLongestSentence = 75;
constexpr const char* kTooLong = "TELL SYSOP THIS ACTION COMMAND IS TO LONG TO DISPLAY";

const ActionRecord& RecordOf(int action) {
    static const ActionRecord kNone;
    return action >= 1 && action <= kMaxActions ? ActionTable[action] : kNone;
}

// Copies the picture's first 50 lines into the shared picture; false when
// the picture cannot be opened (the shared picture is then left as it was).
bool CopyPicture(const std::string& name) {
    platform::TextFile file;
    if (!Retry(kPictureOpenTries, [&] { return platform::TextOpen(file, name); })) return false;
    std::string copy, line;
    for (int n = 0; n < kPictureLines && platform::TextReadLine(file, line); ++n) copy += line + "\r\n";
    Retry(kSharedPictureWriteTries, [&] { return RoomFileWrite(SharedPicture(), copy); });
    return true;
}

}  // namespace

std::string FirstWord(std::string_view text) {
    size_t blank = text.find(' ');
    return blank == std::string_view::npos ? std::string() : std::string(text.substr(0, blank + 1));
}

std::string ActionMessage(char letter, const std::string& target) {
    return "\r\xDB"
           "D" +
           std::string(1, letter) + target + "\r";
}

void ShowAction(int w, int action, const std::string& target) {
    ChatWindow& win = Room.Window[w];
    const int top = win.WindowTop;
    ClearWindow(w);

    win.WindowText[0] = "~\xC9" + std::string(29, '\xCD') + "[  ACTION  ]" + std::string(34, '\xCD') + "\xBB";
    GotoXY(2, top);
    SendShaded(0, win.WindowText[0], w + 2);

    GotoXY(2, top + 1);
    SetForeground(w + 2);
    SendText("\xBA");
    std::string s = RecordOf(action).Text;
    if (size_t at = s.find("%1"); at != std::string::npos) s.replace(at, 2, target);
    s = TrimRight(s);
    if (s.size() > kLongestSentence) s = kTooLong;
    int n = 40 - static_cast<int>(s.size() / 2);
    win.WindowText[1] = "~ " + std::string(static_cast<size_t>(n - 3), ' ') + s;
    SendShaded(0, win.WindowText[1], w + 3);
    SetForeground(kWhite);
    ClearToEol();
    GotoXY(78, top + 1);
    SendText("\xBA");
    SetColor(kLightCyan, kBlack);
    SendText("\xB3");

    GotoXY(2, top + 2);
    win.WindowText[2] = "~\xC8" + std::string(75, '\xCD') + "\xBC";
    SendShaded(0, win.WindowText[2], w + 2);

    win.FirstEditableLine = 3;
    win.CursorCol = 2;
    win.CurLine = 2;
}

void SendAction(uint8_t choice, const std::string& target) {
    int action = ActionOfLetter(choice);
    if (action == 0) return;
    const ActionRecord& record = ActionTable[action];
    const char letter = ActionLetter(action);
    const int own = OwnWindow();
    ChatWindow& win = Room.Window[own];

    if (Room.RoomCount > 2 || record.PictureFile == "NONE") {
        ShowAction(own, action, target);
        ++win.CurLine;
        for (int r = 1; r <= Room.RoomCount - 1; ++r) QueueText(r, ActionMessage(letter, target));
        return;
    }

    ClearWindow(own);
    win.FirstEditableLine = 9;
    GotoXY(1, 13);
    ShowTextFile(record.PictureFile);
    bool copied = CopyPicture(record.PictureFile);
    win.CurLine = static_cast<int16_t>(Room.WindowLines - 1);
    // Without a fresh copy the other node would show a stale picture.
    if (copied && Room.RoomCount == 2) QueueText(1, ActionMessage(letter, ""));
}

void ReceiveAction(int w, const std::string& line) {
    const int action = line.size() > 2 ? static_cast<uint8_t>(line[2]) - 64 : 0;
    ChatWindow& win = Room.Window[w];
    if (Room.RoomCount < 3 && RecordOf(action).PictureFile != "NONE") {
        ClearWindow(w);
        GotoXY(1, 2);
        // Another node's copy in the shared directory: never through a link.
        platform::TextFile picture;
        std::optional<std::string> bytes = RoomFileBytes(SharedPicture(), kSharedPictureReadLimit);
        if (bytes) picture = platform::TextFromBytes(RoomPictureCleaned(*bytes));
        ShowText(SharedPicture(), bytes ? &picture : nullptr);
        win.CurLine = static_cast<int16_t>(Room.WindowLines - 2);
        win.FirstEditableLine = 9;
        return;
    }
    ShowAction(w, action, line.size() > 3 ? line.substr(3) : std::string());
}

}  // namespace door
