#include "door/room/mailbox.h"

#include <optional>
#include <set>
#include <vector>

#include "door/io/keys.h"
#include "door/room/chat_dir_notices.h"
#include "door/room/retry.h"
#include "door/room/room_file_io.h"
#include "door/room/room_clocks.h"
#include "door/room/room_files.h"
#include "door/room/room_state.h"
#include "platform/clock.h"
#include "platform/event_wait.h"
#include "platform/text_file.h"

namespace door {

namespace {

bool Travels(uint8_t c) {
    return c == 8 || c == 13 || (c >= 32 && c <= 127) || IsCp437Letter(c) || c == 219 || c == 255;
}

// Receivers whose mailbox holds this node's character: not looked into
// again until a change event for it comes (the receiver took it) or the
// next full look.
std::set<std::string, std::less<>>& Unread() {
    static std::set<std::string, std::less<>> unread;
    return unread;
}

}  // namespace

void NoteMailboxTaken(std::string_view receiver) {
    if (auto it = Unread().find(receiver); it != Unread().end()) Unread().erase(it);
}

void TakeMailboxChanges() {
    platform::ChangedNames changed = platform::EventTakeNames();
    // Names the platform could not keep: every mailbox is looked into.
    if (!changed.complete) Room.PeekEveryone = true;
    // A change this node made itself is looked into as well: the events of
    // two writes of one name in a row may come as one, and a file this node
    // put under a name is watched only once it looks into it again.
    for (const std::string& name : changed.names) {
        std::optional<MailboxEnds> ends = MailboxNodes(name);
        if (!ends) continue;
        if (ends->receiver == Room.MyNodeText) NoteMailboxChange(ends->sender);
        if (ends->sender == Room.MyNodeText) NoteMailboxTaken(ends->receiver);
    }
}

void QueueText(int slot, std::string_view text) {
    OutQueue& q = Room.Queue[slot];
    if (q.first.empty() && q.overflow.empty()) q.movedMs = platform::MonotonicMs();
    // A character queued when both stages are full is dropped.
    for (char c : text) {
        if (q.first.size() < kQueueFirstStage && q.overflow.empty())
            q.first += c;
        else if (q.overflow.size() < kQueueOverflow)
            q.overflow += c;
    }
}

void QueueChar(int slot, uint8_t ch) {
    Room.SentFlag[slot] = true;
    char c = static_cast<char>(ch);
    QueueText(slot, std::string_view(&c, 1));
}

uint8_t DequeueChar(int slot) {
    OutQueue& q = Room.Queue[slot];
    std::string& from = !q.first.empty() ? q.first : q.overflow;
    if (from.empty()) return 0;
    uint8_t ch = static_cast<uint8_t>(from[0]);
    from.erase(0, 1);
    q.movedMs = platform::MonotonicMs();
    return ch;
}

bool QueuesHaveRoom() {
    // Room for a key and the longest action record (CR, 0xDB, "D", the
    // letter, a first name of 30 and its blank, CR).
    constexpr size_t kReserve = 40;
    int64_t now = platform::MonotonicMs();
    for (int i = 1; i <= Room.RoomCount - 1 && i < kSlotCount; ++i) {
        const OutQueue& q = Room.Queue[i];
        if (QueueRoom(q) < kReserve && now - q.movedMs < kDeafMs) return false;
    }
    return true;
}

void NoteMailboxChange(std::string_view sender) {
    if (Room.ChangedSenders.size() < kSlotCount * 4) Room.ChangedSenders.emplace(sender);
}

bool TakeMailboxChange(const std::string& sender) { return Room.ChangedSenders.erase(sender) != 0; }

bool IncomingPeekDue() {
    int64_t now = platform::MonotonicMs();
    bool unsorted = platform::EventTakeChange(kUnsortedChange) || platform::EventDirectoryPolled();
    if (!unsorted && !Room.PeekEveryone && !ClockDue(Room.LastFullPeekMs, kMailboxSweepMs, now)) return false;
    Room.PeekEveryone = false;
    Room.LastFullPeekMs = now;
    Room.ChangedSenders.clear();
    Unread().clear();
    return true;
}

MailboxPeek PeekMailbox(const std::string& sender, const std::string& receiver,
                        const std::function<void()>& betweenTries) {
    std::string name = MailboxFile(sender, receiver);
    platform::TextFile file;
    // The file is opened first; only when that fails is it asked whether it is there at all.
    if (!RoomFileTextKeptOpen(name, kMailboxReadLimit, file)) {
        if (!RoomFileExists(name)) return {MailboxState::Missing, 0};
        if (!Retry(kMailboxOpenTries - 1,
                   [&] { return RoomFileTextKeptOpen(name, kMailboxReadLimit, file); }))
            return {MailboxState::Unreadable, 0};
    }
    uint8_t c = 0;
    bool settled = Retry(
        kMailboxReadTries,
        [&] {
            c = platform::TextReadChar(file);
            return platform::TextEof(file) && Travels(c);
        },
        betweenTries);
    if (!settled || c == kMailboxEmpty) return {MailboxState::Empty, kMailboxEmpty};
    return {MailboxState::Holding, c};
}

namespace {

// Writes one byte into a mailbox, up to tries times; true when it is there.
bool WriteMailbox(const std::string& name, uint8_t byte, int tries,
                  const std::function<void()>& betweenTries) {
    const char ch = static_cast<char>(byte);
    if (Retry(
            tries, [&] { return RoomFileWriteKeptOpen(name, std::string_view(&ch, 1)); }, betweenTries))
        return true;
    SayWhenHeld(name);
    return false;
}

}  // namespace

void PutMailbox(const std::string& sender, const std::string& receiver, uint8_t byte,
                const std::function<void()>& betweenTries) {
    if (WriteMailbox(MailboxFile(sender, receiver), byte, kMailboxPutTries, betweenTries))
        Unread().insert(receiver);
}

void MarkMailboxEmpty(const std::string& sender, const std::string& receiver,
                      const std::function<void()>& betweenTries) {
    WriteMailbox(MailboxFile(sender, receiver), kMailboxEmpty, kMailboxEmptyTries, betweenTries);
}

bool SendPending(const ExchangeSteps& steps) {
    TakeMailboxChanges();
    bool moved = false;
    for (int i = 1; i <= Room.RoomCount - 1; ++i) {
        // Nothing to send: the mailbox need not be looked at.
        const OutQueue& q = Room.Queue[i];
        if (q.first.empty() && q.overflow.empty()) continue;
        if (Unread().count(Room.SlotNode[i]) != 0) continue;
        // A missing mailbox is the receiver's to create; one that holds a
        // character is not taken yet.
        MailboxState state = PeekMailbox(Room.MyNodeText, Room.SlotNode[i], steps.betweenTries).state;
        if (state == MailboxState::Missing || state == MailboxState::Holding) {
            Unread().insert(Room.SlotNode[i]);
            continue;
        }
        uint8_t ch = DequeueChar(i);
        if (ch == 0) continue;
        PutMailbox(Room.MyNodeText, Room.SlotNode[i], ch, steps.betweenTries);
        moved = true;
    }
    return moved;
}

bool ReceivePending(const ExchangeSteps& steps) {
    std::vector<int> taken;
    bool moved = TakeArrivals(steps, taken);
    MarkTaken(taken, steps);
    return moved;
}

bool TakeArrivals(const ExchangeSteps& steps, std::vector<int>& taken) {
    TakeMailboxChanges();
    bool moved = false;
    const bool everyone = IncomingPeekDue();
    for (int i = 1; i <= Room.RoomCount - 1; ++i) {
        if (!everyone && !TakeMailboxChange(Room.SlotNode[i])) continue;
        MailboxPeek peek = PeekMailbox(Room.SlotNode[i], Room.MyNodeText, steps.betweenTries);
        if (peek.state == MailboxState::Unreadable || peek.state == MailboxState::Empty) continue;
        // A missing mailbox is created empty here, with character 0, which
        // shows nothing; only a real character counts as traffic, so that one
        // that can never be created (a directory of that name) does not keep
        // the loop from idling and serving signals.
        if (peek.byte != 0) moved = true;
        steps.arrived(i, peek.byte);
        taken.push_back(i);
    }
    return moved;
}

void MarkTaken(const std::vector<int>& taken, const ExchangeSteps& steps) {
    for (int i : taken) MarkMailboxEmpty(Room.SlotNode[i], Room.MyNodeText, steps.betweenTries);
}

}  // namespace door
