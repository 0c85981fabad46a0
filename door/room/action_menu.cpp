// The letter menu and the choosing dialogue: the action list, and for an
// action aimed at someone in a room of three or more, the people list.
// While the menu waits for a key the exchange with the other nodes and the
// room scan go on; a change of the people in the room closes it unchosen.
#include "door/room/action_menu.h"

#include <string>
#include <vector>

#include "door/io/colour.h"
#include "door/io/keys.h"
#include "door/io/output.h"
#include "door/io/text_util.h"
#include "door/room/action_send.h"
#include "door/room/actions_load.h"
#include "door/room/chat_screen.h"
#include "door/room/mailbox.h"
#include "door/room/presence.h"
#include "door/room/rip/rip_panel.h"
#include "door/room/room_idle.h"
#include "door/room/room_state.h"
#include "door/room/screen_areas.h"
#include "platform/ascii.h"
#include "platform/event_wait.h"

namespace door {

namespace {

constexpr int kMenuColumn = kMenuArea.firstCol;
constexpr int kKeyColumn = kMenuKeyColumn;
constexpr const char* kActionTitle = "    Action Menu!    ";
constexpr const char* kPeopleTitle = "   Send to Whom!    ";

int EntryCount(LetterList list) { return list == LetterList::Actions ? ActionCount : Room.RoomCount - 1; }

std::string EntryText(LetterList list, int k) {
    return list == LetterList::Actions ? ActionTable[k].MenuName : FirstWord(Room.SlotName[k]);
}

// One row of the menu: grey frame blocks around a shaded entry.
void FramedEntry(int row, uint8_t key, std::string_view text, int colour) {
    GotoXY(kMenuColumn, row);
    SetColor(kLightGrey, kBlack);
    SendText("\xDB");
    SetColor(kDarkGrey, kLightGrey);
    SendText("\xDD");
    SetColor(kWhite, kBlack);
    SendText("  ");
    SendShaded(key, text, colour);
    SetColor(kDarkGrey, kLightGrey);
    SendText("\xDE");
    SetColor(kLightGrey, kBlack);
    SendText("\xDB");
}

std::string Run(char end, char fill, char other) { return end + std::string(22, fill) + other; }

// Waits for a key while the room goes on; false when the number of people
// changed first. Whatever arrives from another node moves the cursor, so it
// is put back on the menu's key place, where the answer is echoed.
bool WaitForKey(LetterList list, int16_t count, const ExchangeSteps& steps) {
    if (!Room.RipMode) GotoXY(kKeyColumn, ChooseLetterRow(list));
    for (;;) {
        platform::EventCollectChanges();
        bool moved = ReceivePending(steps);
        moved = SendPending(steps) || moved;
        if (PresenceScanDue()) ScanRoom();
        if (Room.RoomCount != count) return false;
        if (moved && !Room.RipMode) GotoXY(kKeyColumn, ChooseLetterRow(list));
        if (KeyWaiting()) return true;
        if (!moved) RoomIdle();
    }
}

// The key that answers the menu: "Q" when the room changed while waiting.
uint8_t ReadChoice(LetterList list, int16_t count, const ExchangeSteps& steps) {
    if (!WaitForKey(list, count, steps)) return 'Q';
    uint8_t key = WaitPrintableKey();
    if (!Room.RipMode) {
        char c = static_cast<char>(key);
        SendText(std::string_view(&c, 1));
    }
    return key;
}

uint8_t Upper(uint8_t key) { return static_cast<uint8_t>(platform::AsciiUpper(static_cast<char>(key))); }

void CloseMenu() {
    if (Room.RipMode)
        RipRemovePanel();
    else
        RestoreMenuArea();
    Room.ActionMenuRequested = false;
}

}  // namespace

int ChooseLetterRow(LetterList list) { return 8 + EntryCount(list); }

void ChooseLetter(std::string_view title, LetterList list) {
    if (Room.RipMode) {
        // RIP callers get a button panel in place of the text menu, without the title.
        std::vector<std::string> labels;
        for (int k = 1; k <= EntryCount(list); ++k) labels.push_back(EntryText(list, k));
        RipActionPanel(labels);
        return;
    }
    int row = kMenuArea.topRow;
    GotoXY(kMenuColumn, row++);
    SetColor(kWhite, kLightGrey);
    SendText(Run('\xDA', '\xC4', '\xBF'));
    GotoXY(kMenuColumn, row++);
    SendText("\xB3 ");
    SetColor(kBlack, kLightGrey);
    SendText(title);
    SendText(" \xB3");
    GotoXY(kMenuColumn, row++);
    SendText(Run('\xC0', '\xC4', '\xD9'));
    GotoXY(kMenuColumn, row++);
    SetColor(kLightGrey, kBlack);
    SendText(Run('\xDB', '\xDF', '\xDB'));
    int entries = EntryCount(list);
    for (int k = 1; k <= entries; ++k)
        FramedEntry(row++, static_cast<uint8_t>(ActionLetter(k)), PadTo(EntryText(list, k), 14), 4);
    FramedEntry(row++, 'Q', "Quit          ", 4);
    FramedEntry(row++, 0, "-=-=-=-=-=-=-=-=- ", 13);
    FramedEntry(row++, 0, "Choose Letter     ", 11);
    GotoXY(kMenuColumn, row);
    SendText(Run('\xDB', '\xDC', '\xDB'));
    GotoXY(kKeyColumn, ChooseLetterRow(list));
}

void RunActionChoice(const ExchangeSteps& steps) {
    const int16_t count = Room.RoomCount;
    ChooseLetter(kActionTitle, LetterList::Actions);
    uint8_t choice = ReadChoice(LetterList::Actions, count, steps);
    std::string target;
    int action = ActionOfLetter(choice);
    if (Room.RoomCount > 2 && action != 0 && ActionTable[action].Text.find("%1") != std::string::npos) {
        if (Room.RipMode) RipRemovePanel();
        ChooseLetter(kPeopleTitle, LetterList::People);
        uint8_t person = Upper(ReadChoice(LetterList::People, count, steps));
        int slot = person - 64;
        if (person == 'Q' || slot < 1 || slot > Room.RoomCount - 1)
            choice = 'Q';
        else
            target = TrimRight(FirstWord(Room.SlotName[slot]));
    }
    CloseMenu();
    // The action goes to the room as it is now.
    ScanRoom();
    SendAction(choice, target);
}

}  // namespace door
