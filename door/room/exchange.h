// The live character exchange between nodes through one-byte mailboxes,
// the window histories handed over on a change of the people in the room,
// and the incoming-caller notice.
#pragma once

#include <string>

namespace door {

// Whether the mailbox holds a character (or is missing); sets CurrentChar.
bool PeekMailbox(const std::string& sender, const std::string& receiver);
void PutMailbox(const std::string& sender, const std::string& receiver);
void MarkMailboxEmpty(const std::string& sender, const std::string& receiver);

// One sending and one receiving step for every other person.
// Each returns whether a character moved.
bool SendPending();
bool ReceivePending();

void WriteHistoryFiles();
void ReadHistoryFiles();

void IncomingCheck();
void WriteIncomingNotice();
void RemoveIncomingNotice();

}  // namespace door
