#include "door/room/opening.h"

#include "door/io/colour.h"
#include "door/io/door_start.h"
#include "door/io/door_state.h"
#include "door/io/keys.h"
#include "door/io/output.h"
#include "door/io/text_screen.h"
#include "door/room/chat_screen.h"
#include "door/room/ghosts.h"
#include "door/room/presence.h"
#include "door/room/rip/rip_delivery.h"
#include "door/room/rip/rip_screens.h"
#include "door/room/room_state.h"

namespace door {

namespace {

void WaitForEnter() {
    while (WaitPrintableKey() != 13) {
    }
}

void RefuseWithoutAnsi() {
    SendLine("\x0c");
    SendLine("Sorry, " + Door.FirstName + ", this chat program requires at least ANSI");
    SendLine("to run on your system.  Either return to the system and turn on your");
    SendLine("ANSI, or call back with a better terminal program that supports ANSI.");
    SendLine("EVEN WINDOWS TERM HAS AN ANSI SETTING..");
    SendLine("");
    SendLine("Hit [ENTER] to Return to BBS.");
    Room.Leaving = true;
    WaitForEnter();
}

}  // namespace

void OpenRoom() {
    ClearScreen();
    Room.ActionMenuRequested = false;
    Room.TimeWarningShown = false;
    if (!Room.AnsiOk) RefuseWithoutAnsi();
    if (Room.Leaving || !Room.AnsiOk) return;
    // A presence file this node left behind goes now; the others' ghosts
    // start their grace while the caller reads the title page.
    Room.MyNodeText = std::to_string(Door.NodeNumber);
    ClearOwnGhost();
    SweepGhosts(true);
    if (DetectRip()) Room.RipMode = true;
    if (Room.RipMode) {
        GotoXY(1, 25);
        SetColor(kBlack, kBlack);
        ClearScreen();
        SendRipTitleScreen();
        if (Door.RipVersion == '2') DeliverEntrySounds();
    } else {
        ShowTextFile("PAGE.ANS");
    }
    WaitForEnter();
    if (Room.RipMode) SendRipRoomScreen();

    ClearScreen();
    static constexpr int16_t kEntryTops[4] = {2, 13, 16, 17};
    for (int w = 1; w <= 4; ++w) {
        Room.Window[w].CursorCol = 2;
        Room.Window[w].WindowTop = kEntryTops[w - 1];
    }
    SetColor(kYellow, kBlack);
    ClearWindow(1);
    ClearWindow(2);

    Room.MyNodeText = std::to_string(Door.NodeNumber);
    ScanRoom();
    if (Room.ScanCount >= 5) {
        // A room full of ghosts opens once their grace is over.
        WaitOutGhosts();
        ScanRoom();
    }
    if (Room.ScanCount >= 5) {
        Room.Leaving = true;
        ClearScreen();
        ShowTextFile("noroom.clr");
        WaitPrintableKey();
    } else {
        CreatePresenceFile(Door.NodeNumber);
        ScanRoom();
        DrawChatFrame();
    }
    SetColor(kLightBlue, kBlack);
}

}  // namespace door
