// The chat room's state for the door run: the flags of the main program,
// the room counters, the per-slot tables of the people in the room, the
// chat windows, and the outgoing character queues (door/room/out_queue.h).
//
// A slot is this node's own number for a person: slot 0 holds nobody,
// slots 1 to 3 the other people in the order the directory listing gave
// their presence files. Window i shows the text of the person in slot i;
// this node's own typing is in OwnWindow(), always the bottom window.
#pragma once

#include <array>
#include <cstdint>
#include <set>
#include <string>

#include "door/room/out_queue.h"

namespace door {

constexpr int kSlotCount = 5;
constexpr int kWindowTextLines = 12;
struct ChatWindow {
    std::array<std::string, kWindowTextLines> WindowText;
    int16_t CurLine = 0;
    int16_t CursorCol = 2;
    int16_t FirstEditableLine = 0;
    int16_t WindowTop = 0;
};

struct RoomState {
    bool Leaving = false;
    bool AnsiOk = false;
    bool RipMode = false;
    bool ActionMenuRequested = false;
    bool IncomingShown = false;
    bool TimeWarningShown = false;
    uint8_t* ScreenPtr = nullptr;
    std::array<uint8_t, 4000> SaveBuf{};

    std::string ChatDir;
    std::string MyNodeText;
    int16_t SysopLevel = 0;
    uint16_t RoomLevel = 0;

    int16_t ScanCount = 1;
    int16_t RoomCount = 1;
    int16_t ShownCount = 1;

    std::array<std::string, kSlotCount> SlotFile, SlotNode, SlotName;
    std::array<uint16_t, kSlotCount> SlotLevel{};
    std::array<bool, kSlotCount> SentFlag{};
    std::array<OutQueue, kSlotCount> Queue;

    std::array<ChatWindow, kSlotCount> Window;
    int16_t WindowLines = 0;
    std::array<std::string, kWindowTextLines> MyLinesSaved;

    // This node's presence file has been created: a full scan from now on
    // is a race of two newcomers, not a full room.
    bool Present = false;
    // The last scan found other people than the one before; the layout on
    // screen follows at the next room change check, even when it was drawn
    // for the same number (the room entry's frame, drawn before the first check).
    bool PeopleChanged = false;

    // When an idle pass last refreshed the sysop's clock, and when the
    // presence files were last scanned for a change.
    int64_t StatusClockMs = 0;
    int64_t LastScanMs = 0;

    // The senders whose mailboxes to this node changed since the receiving
    // step last looked, and when it last looked at all of them.
    std::set<std::string> ChangedSenders;
    bool PeekEveryone = true;
    int64_t LastFullPeekMs = 0;

    // Until when a history file another node writes late for the last room
    // change is still taken.
    int64_t HistoryDueUntilMs = 0;
};

extern RoomState Room;

// Window 2 with one or two people, otherwise window RoomCount (3 or 4).
int OwnWindow();

}  // namespace door
