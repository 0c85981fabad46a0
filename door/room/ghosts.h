// Ghosts: presence files of nodes that ended without leaving the room (a
// SIGKILL, a machine lost). Each node holds the lock that marks it alive
// on its own presence file while it is in the room, and moves its time
// stamp every second (for nodes that cannot see the lock through their
// mount). A presence file that nobody has held, and whose time stamp has
// not moved, for kGhostGraceMs as this node has watched it, is a ghost and
// goes with its mailboxes, so every node sees that person leave and the
// next caller on that node starts afresh. The grace gives a writer that
// has not locked its file yet (or a sysop writing one by hand) its moment;
// it runs on this node's own clock from when it first found the file so,
// and only compares the file's time stamp with itself, since a copied or
// hand-written file may carry any time and machines' clocks differ.
#pragma once

#include <cstdint>

namespace door {

// Looks at the others' presence files (at most every kGhostLookMs unless
// forced) and removes the ghosts whose grace is over. Returns how many
// presence files are unheld with their grace still running.
int SweepGhosts(bool force = false);
// When the next look is due (room_clocks.h), kNeverMs while nobody else is
// in the room.
int64_t NextGhostLookMs();

// This node's own presence file left by an earlier run that ended without
// leaving goes at once, with its mailboxes: no other door is this node.
void ClearOwnGhost();

// A room that looks full while some of its presence files wait out their
// grace: waits (serving signals and the carrier) until none does, at most
// a grace period and a look more.
void WaitOutGhosts();

// Forgets the presence files watched so far (a new run).
void ResetGhosts();

}  // namespace door
