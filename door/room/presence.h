// Presence in the room: each node announces itself with one presence file
// in the chat directory, and learns who is in the room by listing those
// files. The scan turns the listing into slots; a change in the number of
// people re-lays the windows and exchanges the window histories.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace door {

// "onnow" + node + ".DAT" in the chat directory.
std::string PresenceFileName(const std::string& nodeText);

void CreatePresenceFile(int node);
void RemovePresenceFile(int node);

void ScanRoom();
void RoomChangeCheck();

// The outgoing queue of one slot. QueueChar marks the slot as sent to since
// the last room change; QueueText (the action record) does not.
void QueueChar(int slot, uint8_t ch);
void QueueText(int slot, std::string_view text);
uint8_t DequeueChar(int slot);

}  // namespace door
