// Presence in the room: each node announces itself with one presence file
// in the chat directory, and learns who is in the room by listing those
// files. The scan turns the listing into slots; a change in the number of
// people re-lays the windows and exchanges the window histories.
#pragma once

namespace door {

void CreatePresenceFile(int node);
void RemovePresenceFile(int node);

void ScanRoom();
// While in the room: this node's presence file, vanished or replaced, is
// written again (and held); when the chat directory cannot be written,
// the local console is told once.
void KeepPresence();
// Lets go of this node's presence file without deleting it (a new run).
void ResetPresence();
// Whether the presence files may have changed since the last look: a change
// event, or a second gone by (and then it counts as the look).
bool PresenceScanDue();
void RoomChangeCheck();

}  // namespace door
