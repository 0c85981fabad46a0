// This node's presence file on the ways out the door I/O layer takes by
// itself (a hang-up, a termination signal, the sysop's eject, time up at
// the status line, the console going away, an error nothing caught): the
// room hands its clean-up a step that removes it (door/io/exit_cleanup.h).
// Leaving through the room's own doors removes it with RemovePresenceFile.
#pragma once

#include <string>

namespace door {

// Looks for the presence file (its full name) a few times and deletes it;
// false when it was not found.
bool RemovePresenceOnWayOut(const std::string& presenceFile);

// Hands the clean-up the step for this node's presence file, once the chat
// directory and the node are known.
void InstallPresenceCleanup();

}  // namespace door
