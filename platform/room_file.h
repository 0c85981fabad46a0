// Room files: the files of the shared chat directory, which every node,
// every local user and the sysop's scripts can write. Each is named by its
// directory (a DOS name as the control file gives it, empty for the current
// directory) and one file name inside it, found without regard to case; a
// name that would lead out of the directory is refused. A room file is read
// only when it is a regular file of its own (no symbolic or hard link to
// another file), never blocking on a FIFO and never beyond a bound. It is
// written under an unpredictable temporary name and renamed into place.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// True when leaf is one file name: not empty, neither "/" nor "\" nor NUL
// in it, and not "." or "..".
bool RoomNameOk(std::string_view leaf);

// The Linux path of the room file, or nothing when the name is refused or
// the directory cannot be resolved.
std::optional<std::string> RoomPath(std::string_view dir, std::string_view leaf);

// Besides the access mode, every room file is opened without following a
// link, without blocking (a FIFO) and never as a controlling terminal.
constexpr int kRoomOpenFlags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

// Whether an opened room file (its fstat) may be read: a regular file of
// its own (no hard link to another file) whose owner the directory at
// dirPath trusts.
bool RoomFileOfItsOwn(const std::string& dirPath, const struct stat& st);

// True when the name is a regular file (not a link, not a directory).
bool RoomFileExists(std::string_view dir, std::string_view leaf);

// The content, at most maxBytes of it; nothing when the file is missing,
// is not a regular file of its own, or cannot be read.
std::optional<std::string> RoomRead(std::string_view dir, std::string_view leaf, size_t maxBytes);

// Replaces (or creates) the file with exactly these bytes, atomically. A
// link under the name is replaced, never followed; a directory under the
// name fails at once without touching the chat directory.
bool RoomWrite(std::string_view dir, std::string_view leaf, std::string_view bytes);

// Deletes the entry under the name (a link itself, never its target).
bool RoomDelete(std::string_view dir, std::string_view leaf);

// Drops the names kept from earlier resolutions, as when the chat
// directory itself went: the next operations look them up afresh.
void RoomNamesForget();

// The regular files (no links) matching a DOS wildcard pattern such as
// "onnow*.dat", in directory order, as upper-case names.
std::vector<std::string> RoomList(std::string_view dir, std::string_view pattern);

}  // namespace platform
