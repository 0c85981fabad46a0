// Whose room files the door believes. In the group set-up the README gives
// (the chat directory owned by the nodes' group, set-group-ID and closed to
// other users) a room file counts only when its owner is a member of that
// group, this program's own user or root: a file someone else left there
// (a former member's, one moved in) is no person, mailbox or history. In
// any other directory every file counts, as before.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>

namespace platform {

bool RoomOwnerTrusted(const std::string& dirPath, uid_t owner);

// Every user on the machine may write the directory (o+w).
bool RoomDirOpenToAll(std::string_view dir);

// The owner of the room file when that is another user than this
// program's: a name it must write that someone else holds.
std::optional<uid_t> RoomHeldByOther(std::string_view dir, std::string_view leaf);

// The user's name, or the number when it has none.
std::string UserName(uid_t uid);

}  // namespace platform
