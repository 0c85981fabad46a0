// The live character exchange between nodes: one one-byte mailbox for each
// direction between two people, and the queue of characters this node has
// for each other person (out_queue.h), sent one at a time whenever its
// mailbox is empty.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace door {

// What an empty mailbox holds.
constexpr uint8_t kMailboxEmpty = 255;

// The outgoing queue of one slot. QueueChar marks the slot as sent to since
// the last room change; QueueText (the action record) does not.
void QueueChar(int slot, uint8_t ch);
void QueueText(int slot, std::string_view text);
uint8_t DequeueChar(int slot);  // 0 when the queue is empty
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

// What the room does around the exchange: between the tries on a mailbox
// another node holds (the room serves the keyboard, so typing stays live),
// and with a character that arrived from the person in a slot.
struct ExchangeSteps {
    std::function<void()> betweenTries;
    std::function<void(int slot, uint8_t byte)> arrived;
};

MailboxPeek PeekMailbox(const std::string& sender, const std::string& receiver,
                        const std::function<void()>& betweenTries);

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
void PutMailbox(const std::string& sender, const std::string& receiver, uint8_t byte,
                const std::function<void()>& betweenTries);
void MarkMailboxEmpty(const std::string& sender, const std::string& receiver,
                      const std::function<void()>& betweenTries);

// One sending and one receiving step for every other person.
// Each returns whether a character moved.
bool SendPending(const ExchangeSteps& steps);
bool ReceivePending(const ExchangeSteps& steps);
// The receiving step in its two halves, for a pass that lets what arrived
// reach the caller before it writes: the characters that arrived go to the
// arrival step (their slots noted in taken), then their mailboxes are
// marked empty.
bool TakeArrivals(const ExchangeSteps& steps, std::vector<int>& taken);
void MarkTaken(const std::vector<int>& taken, const ExchangeSteps& steps);

}  // namespace door
