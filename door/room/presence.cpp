#include "door/room/presence.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "door/io/colour.h"
#include "door/io/door_state.h"
#include "door/io/output.h"
#include "door/room/actions_load.h"
#include "door/room/chat_dir_notices.h"
#include "door/room/chat_screen.h"
#include "door/room/ghosts.h"
#include "door/room/history.h"
#include "door/room/out_queue.h"
#include "door/room/presence_listing.h"
#include "door/room/retry.h"
#include "door/room/rip/rip_delivery.h"
#include "door/room/room_file_io.h"
#include "door/room/room_clocks.h"
#include "door/room/room_files.h"
#include "door/room/room_state.h"
#include "door/room/room_text.h"
#include "door/room/show_status.h"
#include "format/number_rule.h"
#include "platform/alive_lock.h"
#include "platform/clock.h"
#include "platform/event_wait.h"
#include "platform/screen.h"
#include "platform/text_file.h"

namespace door {

namespace {

constexpr const char* kNobody = "NO BODY HERE";

// This node's own presence file while it is in the room: the lock that
// marks it alive is held on it, and its content is kept to write it again
// when it vanishes (the chat directory removed and made anew, a cleanup
// script).
platform::AliveHold ownHold;
std::string ownContent;
// "Cannot write" has been said for the present loss of the file.
bool cannotWriteSaid = false;

void ReadPresence(int slot) {
    platform::TextFile file;
    std::string path = Room.ChatDir + Room.SlotFile[slot];
    if (!Retry(kPresenceReadTries, [&] { return RoomFileText(path, kPresenceReadLimit, file); })) return;
    std::string name, level;
    platform::TextReadLine(file, name);
    platform::TextReadLine(file, level);
    Room.SlotName[slot] = RoomTextCleaned(name);
    format::NumberValue n = format::ReadNumber(level);
    Room.SlotLevel[slot] = n.ok && level.find('$') == std::string::npos ? static_cast<uint16_t>(n.value) : 0;
}

// What is queued for a person goes with that person's node when the slots
// are laid out anew (someone came or went before them in the listing);
// only what was queued for a node no longer in the room is dropped.
void FollowNodes(const std::vector<std::string>& nodes) {
    std::array<OutQueue, kSlotCount> queues{};
    for (size_t i = 0; i < nodes.size() && i + 1 < kSlotCount; ++i)
        for (int old = 1; old <= Room.ScanCount - 1 && old < kSlotCount; ++old)
            if (Room.SlotNode[old] == nodes[i]) {
                queues[i + 1] = std::move(Room.Queue[old]);
                break;
            }
    Room.Queue = std::move(queues);
}

}  // namespace

void CreatePresenceFile(int node) {
    std::string text = std::to_string(node);
    std::string content =
        Door.FirstName + " on node " + text + "\r\n" + std::to_string(Door.SecurityLevel) + "\r\n";
    std::string leaf = RoomFileLeaf(PresenceFile(text));
    if (Retry(kPresenceWriteTries,
              [&] { return platform::AliveWrite(Room.ChatDir, leaf, content, ownHold); })) {
        Room.Present = true;
        ownContent = content;
        cannotWriteSaid = false;
    } else {
        SayWhenHeld(PresenceFile(text));
    }
}

void RemovePresenceFile(int node) {
    std::string name = PresenceFile(std::to_string(node));
    Retry(kPresenceRemoveTries, [&] {
        if (!RoomFileExists(name)) return false;
        RoomFileDelete(name);
        return true;
    });
    // Gone first, then no longer held: nobody sees it as a ghost meanwhile.
    platform::AliveRelease(ownHold);
    ownContent.clear();
    Room.Present = false;
}

void ScanRoom() {
    SweepGhosts();
    int16_t previous = Room.ScanCount;
    std::vector<std::string> files, nodes;
    for (const std::string& name : PresenceListing()) {
        if (files.size() >= 4) break;
        // Only a node number may become part of other room-file names.
        std::string node = PresenceNode(name);
        if (node.empty() || node == Room.MyNodeText) continue;
        files.push_back(name);
        nodes.push_back(node);
    }
    int16_t count = static_cast<int16_t>(1 + files.size());
    if (count == 5) {
        // Four others: the room is full. A member of the room sees this only
        // when two newcomers raced in; the extra person is not shown, and the
        // tables stay as they are until someone leaves.
        if (Room.Present) return;
        Room.ScanCount = 5;
        Room.RoomCount = 4;
        return;
    }
    FollowNodes(nodes);
    Room.ScanCount = count;
    for (size_t i = 0; i < files.size(); ++i) {
        Room.SlotFile[i + 1] = files[i];
        Room.SlotNode[i + 1] = nodes[i];
    }
    if (Room.ScanCount != previous) {
        Room.PeopleChanged = true;
        ChatWindow& own = Room.Window[OwnWindow()];
        for (int l = 0; l < kWindowTextLines; ++l) {
            if (l < Room.WindowLines) {
                Room.MyLinesSaved[l] = own.WindowText[l];
            } else {
                Room.MyLinesSaved[l].clear();
                own.WindowText[l].clear();
            }
        }
        WriteHistoryFiles();
        for (int slot = 1; slot < kSlotCount; ++slot) {
            Room.SlotName[slot] = kNobody;
            Room.SlotLevel[slot] = 0;
        }
        for (int slot = Room.ScanCount - 1; slot >= 1; --slot) ReadPresence(slot);
        if (Door.LocalMode) Door.SecurityLevel = Room.SysopLevel;
        Room.RoomLevel = static_cast<uint16_t>(Door.SecurityLevel);
        for (int slot = 1; slot < kSlotCount; ++slot)
            if (Room.SlotLevel[slot] != 0 && Room.SlotLevel[slot] < Room.RoomLevel)
                Room.RoomLevel = Room.SlotLevel[slot];
        LoadActions();
    }
    Room.RoomCount = Room.ScanCount;
}

bool PresenceScanDue() {
    int64_t now = platform::MonotonicMs();
    bool changed = platform::EventTakeChange(kPresenceChange);
    if (!changed && !ClockDue(Room.LastScanMs, kPresenceScanMs, now)) return false;
    Room.LastScanMs = now;
    return true;
}

void ResetPresence() {
    platform::AliveRelease(ownHold);
    ownContent.clear();
    cannotWriteSaid = false;
}

void KeepPresence() {
    if (!Room.Present || ownContent.empty()) return;
    std::string leaf = RoomFileLeaf(PresenceFile(Room.MyNodeText));
    if (platform::AliveInPlace(Room.ChatDir, leaf, ownHold)) return;
    if (platform::AliveWrite(Room.ChatDir, leaf, ownContent, ownHold)) {
        cannotWriteSaid = false;
        return;
    }
    SayWhenHeld(PresenceFile(Room.MyNodeText));
    if (cannotWriteSaid) return;
    cannotWriteSaid = true;
    LocalNotice("Cannot write the chat directory " + Room.ChatDir + " - the others cannot see " +
                Door.FirstName + ".");
}

void RoomChangeCheck() {
    if (PresenceScanDue()) {
        KeepPresence();
        ScanRoom();
    } else {
        SweepGhosts();  // on its own clock, between the scans
    }
    if (Room.ScanCount == Room.ShownCount && !Room.PeopleChanged) {
        ReadLateHistories();
        return;
    }
    Room.PeopleChanged = false;
    Room.IncomingShown = false;
    if (Room.RipMode && Door.RipVersion == '2') {
        platform::Screen& screen = platform::LocalScreen();
        SetColor(kBlack, kBlack);
        std::copy(screen.mem.begin(), screen.mem.end(), Room.SaveBuf.begin());
        GotoXY(3, 3);
        StartCallerLine();
        SendRaw("!|w0000000000\r");
        DeliverSound(Room.ScanCount > Room.ShownCount ? "COMM_ON.WAV" : "COMM_off.WAV", true);
        SendLine("!|w07062E0U01");
        GotoXY(75, 24);
        std::copy(Room.SaveBuf.begin(), Room.SaveBuf.end(), screen.mem.begin());
    }
    int16_t from = Room.ShownCount, to = Room.ScanCount;
    if (to > from)
        for (int n = from + 1; n <= to; ++n) ChangeLayout(n);
    else if (to < from)
        for (int n = from - 1; n >= to; --n) ChangeLayout(n);
    else
        ChangeLayout(to);  // as many as drawn, but others: labelled anew
    Room.ShownCount = Room.ScanCount;
    Room.PeekEveryone = true;
    // The queues follow their nodes (FollowNodes): nothing is emptied here.
    for (int slot = 0; slot < kSlotCount; ++slot) Room.SentFlag[slot] = false;
    if (Room.ScanCount > 1)
        ReadHistoryFiles();
    else
        RestoreOwnWindow();  // nobody wrote a history, but the own lines come back too
}

}  // namespace door
