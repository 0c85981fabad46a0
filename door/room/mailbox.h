// The live character exchange between nodes: one one-byte mailbox for each
// direction between two people, and the queue of characters this node has
// for each other person, sent one at a time whenever its mailbox is empty.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace door {

constexpr size_t kQueueFirstStage = 250;
constexpr size_t kQueueOverflow = 255;
// What an empty mailbox holds.
constexpr uint8_t kMailboxEmpty = 255;

// A first-in first-out queue of characters for one other person: a first
// stage of 250 and an overflow of 255 characters.
struct OutQueue {
    std::string first;
    std::string overflow;
    // When the receiver last took a character, or the queue last began to
    // fill from empty: a queue that moves nothing for kDeafMs belongs to a
    // node that has stopped reading.
    int64_t movedMs = 0;
};
constexpr int64_t kDeafMs = 5000;

// The outgoing queue of one slot. QueueChar marks the slot as sent to since
// the last room change; QueueText (the action record) does not.
void QueueChar(int slot, uint8_t ch);
void QueueText(int slot, std::string_view text);
uint8_t DequeueChar(int slot);  // 0 when the queue is empty
// How many more characters the queue takes before it drops them.
size_t QueueRoom(const OutQueue& q);
// Whether every queue toward a person in the room can take another key and
// an action record after it. When one cannot, no key is read: the caller's
// bytes wait in the connection, as flow control does on a terminal line,
// and nothing is dropped. A queue whose receiver has taken nothing for
// kDeafMs holds nobody back: what does not fit in it is dropped.
bool QueuesHaveRoom();

enum class MailboxState {
    Missing,     // no such file yet (byte 0)
    Unreadable,  // it could not be opened
    Empty,       // it holds 255, or nothing that can travel
    Holding,     // it holds the character in byte
};

struct MailboxPeek {
    MailboxState state = MailboxState::Missing;
    uint8_t byte = 0;
};

MailboxPeek PeekMailbox(const std::string& sender, const std::string& receiver);

// The receiving step looks only at the mailboxes that changed since it last
// looked (their senders are noted as the change events arrive), and at all
// of them after a change of the people in the room, when the events could
// not be sorted, or once a second.
void NoteMailboxChange(std::string_view sender);
bool TakeMailboxChange(const std::string& sender);
bool IncomingPeekDue();
// The mailbox toward receiver changed, so the character this node left in
// it may have been taken.
void NoteMailboxTaken(std::string_view receiver);
// Takes the names of the changed mailboxes the platform kept since the last
// wait and notes them (the sending and receiving steps begin with it).
void TakeMailboxChanges();
void PutMailbox(const std::string& sender, const std::string& receiver, uint8_t byte);
void MarkMailboxEmpty(const std::string& sender, const std::string& receiver);

// One sending and one receiving step for every other person.
// Each returns whether a character moved.
bool SendPending();
bool ReceivePending();

}  // namespace door
