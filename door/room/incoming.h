// The incoming-caller notice: a node alone in the room is told that
// someone is on the way in.
#pragma once

namespace door {

// Shows INCOMING.ANS once when the marker is there, and removes the marker.
void IncomingCheck();
// Writes the marker while this node is alone in the room.
void WriteIncomingNotice();
void RemoveIncomingNotice();

}  // namespace door
