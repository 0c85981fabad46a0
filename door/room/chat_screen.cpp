#include "door/room/chat_screen.h"

#include <algorithm>
#include <initializer_list>

#include "door/io/colour.h"
#include "door/io/door_state.h"
#include "door/io/output.h"
#include "door/io/text_util.h"
#include "door/room/room_state.h"
#include "door/room/screen_areas.h"

namespace door {

namespace {

constexpr char kTopLeft = '\xDA';
constexpr char kTopRight = '\xBF';
constexpr char kBottomLeft = '\xC0';
constexpr char kBottomRight = '\xD9';
constexpr char kHorizontal = '\xC4';
constexpr char kVertical = '\xB3';
constexpr char kLeftTee = '\xC3';
constexpr char kRightTee = '\xB4';

constexpr int kFrameColour = kBlue;
constexpr int kLabelColour = kLightRed;

constexpr int kMenuFirstCol = kMenuArea.firstCol;
constexpr int kMenuLastCol = kMenuArea.lastCol;
constexpr int kMenuLastRow = kMenuArea.lastRow;
// Where the last quarter of a shaded frame line (light cyan) begins.
constexpr int kFrameLightFromCol = 59;

std::string FrameLine(char left, char fill, char right) {
    std::string line(1, left);
    line.append(77, fill);
    line += right;
    return line;
}

void WriteFrame(const std::string& line) { SendShaded(0, line, kFrameColour); }

ChatWindow& Win(int w) { return Room.Window[static_cast<size_t>(w)]; }

// Window tops outside the four windows count as row 0, which no label uses.
int TopOf(int w) { return w >= 1 && w <= 4 ? Win(w).WindowTop : 0; }

void SetGeometry(int people) {
    const WindowLayout& layout = LayoutFor(people);
    for (int w = 1; w <= layout.windows; ++w) Win(w).WindowTop = layout.tops[static_cast<size_t>(w - 1)];
    Room.WindowLines = layout.lines;
}

void Separators(std::initializer_list<int> rows) {
    for (int r : rows) SeparatorStep(r);
}

const std::string& SlotName(int slot) { return Room.SlotName[static_cast<size_t>(slot)]; }

// Characters from (1-based) position `from`, at most `count`; empty past the end.
std::string Chars(const std::string& line, size_t from, size_t count) {
    if (line.size() < from) return {};
    return line.substr(from - 1, count);
}

}  // namespace

std::string TopBorder() { return FrameLine(kTopLeft, kHorizontal, kTopRight); }
std::string FramedRow() { return FrameLine(kVertical, ' ', kVertical); }
std::string SeparatorLine() { return FrameLine(kLeftTee, kHorizontal, kRightTee); }
std::string BottomBorder() { return FrameLine(kBottomLeft, kHorizontal, kBottomRight); }

void DrawChatFrame() {
    ClearScreen();
    GotoXY(1, 1);
    WriteFrame(TopBorder());
    SendLine("");
    for (int i = 0; i < 21; ++i) {
        WriteFrame(FramedRow());
        SendLine("");
    }
    WriteFrame(BottomBorder());
    SetColor(kLightBlue, kBlack);
    SetGeometry(2);
    GotoXY(1, 12);
    WriteFrame(SeparatorLine());
    LabelWindows();
    ClearWindow(1);
    ClearWindow(2);
}

void ClearWindow(int w) {
    ChatWindow& win = Win(w);
    win.CursorCol = 2;
    win.CurLine = 0;
    SetColor(kLightBlue, kBlack);
    bool menuOpen = Room.ActionMenuRequested && !Room.RipMode;
    for (int p = 0; p < Room.WindowLines; ++p) {
        win.WindowText[static_cast<size_t>(p)].clear();
        int row = win.WindowTop + p;
        if (menuOpen) {
            // Blank around the menu, leaving its columns as they are.
            GotoXY(1, row);
            SetColor(kBlue, kBlack);
            SendText(std::string(1, kVertical) + std::string(46, ' '));
            GotoXY(72, row);
            SetColor(kLightCyan, kBlack);
            SendText(std::string(7, ' ') + kVertical);
        } else {
            GotoXY(1, row);
            SetColor(kBlue, kBlack);
            SendText(std::string(1, kVertical));
            SetColor(kWhite, kBlack);
            ClearToEol();
            GotoXY(79, row);
            SetColor(kLightCyan, kBlack);
            SendText(std::string(1, kVertical));
        }
    }
    SetColor(10 + w, 0);
}

void ClearAllWindows() {
    for (int w = 1; w <= Room.RoomCount; ++w) ClearWindow(w);
}

void LabelWindow(int row, std::string_view name) {
    if (row < 1) return;
    GotoXY(8, row);
    SetColor(kBlue, kBlack);
    SendText("[");
    SendShaded(0, name, kLabelColour);
    SetColor(kLightBlue, kBlack);
    SendText("]" + std::string(20, kHorizontal));
}

void LabelWindows() {
    int ownRow = TopOf(Room.ShownCount) - 1;
    if (ownRow <= 1) ownRow = TopOf(Room.ShownCount + 1) - 1;
    LabelWindow(ownRow, Door.FirstName);

    int others = std::clamp<int>(Room.RoomCount, 2, 4) - 1;
    for (int slot = 1; slot <= others; ++slot) LabelWindow(TopOf(slot) - 1, SlotName(slot));
}

void SeparatorStep(int r) {
    SetColor(kLightBlue, kBlack);
    GotoXY(1, r);
    WriteFrame(FramedRow());
    SendLine("");
    WriteFrame(SeparatorLine());
    SendLine("");
    WriteFrame(FramedRow());
}

void BottomStep(int r) {
    SetColor(kLightBlue, kBlack);
    GotoXY(1, r);
    WriteFrame(FramedRow());
    SendLine("");
    WriteFrame(BottomBorder());
    if (r <= 21) {
        SendLine("");
        ClearToEol();
    }
}

void ChangeLayout(int n) {
    int shown = Room.ShownCount;
    SetColor(kLightBlue, kBlack);
    if (n == 3 && (shown == 2 || shown == 4)) {
        Room.ShownCount = 3;
        SetGeometry(3);
        Separators({10, 13, 9, 14, 8});
        BottomStep(21);
        Separators({7, 6, 7});
        for (int w : {1, 2, 3}) ClearWindow(w);
        LabelWindows();
    } else if ((n == 2 && shown == 3) || shown <= 1) {
        SetGeometry(2);
        if (shown > 1) {
            Separators({8, 13, 9, 12, 10});
            BottomStep(22);
            SeparatorStep(11);
        }
        ClearWindow(1);
        ClearWindow(2);
        Room.ShownCount = 2;
        LabelWindows();
    } else if (n == 4) {
        Room.ShownCount = 4;
        SetGeometry(4);
        ClearAllWindows();
        Separators({7, 12, 6});
        BottomStep(21);
        SeparatorStep(15);
        BottomStep(20);
        Separators({5, 11, 10});
        for (int w : {1, 2, 3, 4}) ClearWindow(w);
        LabelWindows();
    } else {
        // Down to one person: the two-window frame stays, only the labels change.
        LabelWindows();
        Room.ShownCount = Room.RoomCount;
        ClearWindow(1);
        ClearWindow(2);
    }
    SetColor(n + 10, 0);
}

void RestoreMenuArea() {
    // The windows on screen: someone may have arrived or left while the menu
    // was open, before the layout follows.
    int last = std::clamp<int>(Room.ShownCount, 2, 4);
    for (int r = 1; r <= last; ++r) {
        const ChatWindow& win = Win(r);
        for (int j = 0; j < Room.WindowLines; ++j) {
            const std::string& line = win.WindowText[static_cast<size_t>(j)];
            bool decorated = !line.empty() && line[0] == '~';
            GotoXY(47, win.WindowTop + j);
            SetForeground(r + 10);
            // A decorated line hides its "~", so its character i stands in column i.
            if (decorated) SetForeground(kLightGrey);
            std::string shown = Chars(line, decorated ? 47 : 46, 25);
            if (shown.empty()) {
                SendText(std::string(25, ' '));
            } else if (!decorated) {
                SendText(PadTo(shown, 25));
            } else {
                SendText(PadTo(Chars(line, 47, 12), 12));
                SetForeground(kWhite);
                SendText(PadTo(Chars(line, 59, 14), 14));
            }
        }
        // The frame line below the window, in the frame's shades: cyan up to
        // column 58, light cyan from column 59.
        GotoXY(kMenuFirstCol, win.WindowTop + Room.WindowLines);
        SetForeground(kCyan);
        SendText(std::string(kFrameLightFromCol - kMenuFirstCol, kHorizontal));
        SetForeground(kLightCyan);
        SendText(std::string(kMenuLastCol + 1 - kFrameLightFromCol + 1, kHorizontal));
    }
    // A room of four ends above the menu's last row: what the menu left
    // there is blanked.
    const ChatWindow& bottom = Win(last);
    SetColor(kLightGrey, kBlack);
    for (int row = bottom.WindowTop + Room.WindowLines + 1; row <= kMenuLastRow; ++row) {
        GotoXY(kMenuFirstCol, row);
        SendText(std::string(kMenuLastCol + 1 - kMenuFirstCol, ' '));
    }
}

}  // namespace door
