// Temporary files in a directory that other users may write: each is
// created under a name nobody can guess, exclusively and never through a
// link, so a file or link planted in advance under that name is never
// opened; it is then renamed over its target in one step.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// Creates a new, empty file for reading and writing in the Linux directory
// dir, named after leaf with a leading dot (no directory search lists it)
// and a random part. Returns the descriptor, or -1; its name goes to tmpPath.
int TempCreate(const std::string& dir, std::string_view leaf, std::string& tmpPath);

// Writes bytes into a new temporary file beside the Linux path and renames
// it over the path. With keepFd the descriptor stays open (for a lock taken
// by onCreated before the file is in place) and is handed back; otherwise
// it is closed. False, with nothing left behind, when any step fails.
bool TempReplace(const std::string& path, std::string_view bytes, int* keepFd = nullptr,
                 bool (*onCreated)(int fd) = nullptr);

// Writes all of bytes to fd, again after a signal; false on an error.
bool WriteAll(int fd, std::string_view bytes);

// The directory part and the last component of a Linux path.
std::string PathDir(const std::string& path);
std::string PathLeaf(const std::string& path);

}  // namespace platform
