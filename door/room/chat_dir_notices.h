// What the sysop is told about a chat directory the door cannot vouch for:
// one every local user may write, and a room file name this node must write
// that another user holds. Both go to row 24 of the local console once the
// room is shown (said earlier, the room's own status line would cover them).
#pragma once

#include <string>

namespace door {

// After a write of the room file (its full name) failed: when another user
// holds the name, the local console says so, once for each name.
void SayWhenHeld(const std::string& name);

// The room is shown: a chat directory open to every user (o+w) is named,
// with the way to a group set-up, and what SayWhenHeld kept is said.
void ChatDirNoticesOnceShown();

}  // namespace door
