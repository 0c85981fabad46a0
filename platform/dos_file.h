// File operations with DOS names (see dos_name.h) for the door and the
// setup utility. Whole-file reads and writes only: every file is opened,
// used and closed within one call, and a file that is written is written
// under a temporary name in the same directory and renamed over the
// target, so a reader sees the old content or the new, never a part.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// True when the file exists and can be opened for reading.
bool DosFileReadable(std::string_view name);

// The whole content of a file, at most maxBytes of it; nullopt when it cannot be opened.
std::optional<std::string> DosReadFile(std::string_view name, size_t maxBytes = 16u << 20);

// Replaces (or creates) the file with exactly these bytes, atomically.
bool DosWriteFile(std::string_view name, std::string_view bytes);

// Deletes a file; false when there was nothing to delete or it failed.
bool DosDeleteFile(std::string_view name);

// Lists the ordinary files matching a DOS wildcard pattern such as
// "E:\CHAT\onnow*.dat", in directory order, as upper-case names without
// the directory. Temporary files of DosWriteFile are never listed.
std::vector<std::string> DosFindFiles(std::string_view pattern);

// True when the name is an existing directory.
bool DosDirExists(std::string_view name);

// Creates a directory (its last component in upper case); true when it exists afterwards.
bool DosMakeDir(std::string_view name);

// True when a file can be created in the directory (it is created and deleted again).
bool DosDirWritable(std::string_view name);

// Modification time in local time, as DOS gives a file's date and time.
struct DosFileTime {
    int year, month, day, hour, minute, second;
};
std::optional<DosFileTime> DosFileStamp(std::string_view name);

}  // namespace platform
