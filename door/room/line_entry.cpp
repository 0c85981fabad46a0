#include "door/room/line_entry.h"

#include "door/io/colour.h"
#include "door/io/keys.h"
#include "door/io/output.h"
#include "door/room/action_send.h"
#include "door/room/chat_screen.h"
#include "door/room/mailbox.h"
#include "door/room/room_state.h"
#include "door/room/screen_areas.h"
#include "door/room/window_editor.h"

namespace door {

namespace {

// While the ANSI action menu is open it covers these columns; nothing is
// drawn there (the window text is still kept).
bool InMenuShadow(int col) {
    return Room.ActionMenuRequested && !Room.RipMode && col >= kMenuArea.firstCol && col <= kMenuArea.lastCol;
}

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

// The screens of this node, for window w.
WindowCanvas ScreenCanvas(int w) {
    WindowCanvas canvas;
    canvas.foreground = [](int colour) { SetForeground(colour); };
    canvas.moveTo = [](int col, int row) { GotoXY(col, row); };
    canvas.put = [](int col, std::string_view text) {
        if (!InMenuShadow(col)) SendText(text);
    };
    canvas.span = WriteOutsideShadow;
    canvas.wipe = [w] { ClearWindow(w); };
    canvas.actionLine = [w](const std::string& line) { ReceiveAction(w, line); };
    return canvas;
}

}  // namespace

bool HandleLocalKey() {
    // While a queue is full the keys wait where they are.
    if (!QueuesHaveRoom() || !KeyWaiting()) return false;
    // Accented letters are chat text like any other; drawing characters
    // are not (219 would start an action record on the other screens).
    uint8_t key = WaitTextKey();
    if (key == 27 || key == 0) {
        while (KeyWaiting()) WaitPrintableKey();
        return true;
    }
    if (Room.Leaving) return true;
    ProcessChar(OwnWindow(), key, true);
    if (Room.RoomCount > 1)
        for (int i = 1; i <= Room.RoomCount - 1; ++i) QueueChar(i, key);
    return true;
}

void ProcessChar(int w, uint8_t byte, bool local) {
    if (w < 1 || w >= kSlotCount) return;
    EditOutcome outcome = EditWindow(Room.Window[w], Room.WindowLines, w + 10, byte, local, ScreenCanvas(w));
    if (outcome.menuRequested) Room.ActionMenuRequested = true;
    if (outcome.leave) Room.Leaving = true;
}

ExchangeSteps RoomExchangeSteps() {
    ExchangeSteps steps;
    steps.betweenTries = [] {
        if (!Room.ActionMenuRequested) HandleLocalKey();
    };
    steps.arrived = [](int slot, uint8_t byte) { ProcessChar(slot, byte, false); };
    return steps;
}

}  // namespace door
