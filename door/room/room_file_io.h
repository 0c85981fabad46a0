// Reading and writing the room files (room_files.h gives their names) as a
// shared, world-writable directory needs: each name is the chat directory
// and one file name in it, and the platform refuses one that would lead
// elsewhere; a file is read only when it is a regular file of its own,
// reached without a link, never blocking and never beyond its bound; a
// write goes to an unpredictable temporary name first (platform/room_file.h).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text_file.h"

namespace door {

// name is a full room-file name, ChatDir + file name.
bool RoomFileExists(const std::string& name);
std::optional<std::string> RoomFileBytes(const std::string& name, size_t limit);
// As a text file (platform/text_file.h); false when it cannot be read.
bool RoomFileText(const std::string& name, size_t limit, platform::TextFile& file);
bool RoomFileWrite(const std::string& name, std::string_view bytes);
// The same for a file read and written many times a second, which is kept
// open between uses where the platform allows (platform/kept_open_file.h).
bool RoomFileTextKeptOpen(const std::string& name, size_t limit, platform::TextFile& file);
bool RoomFileWriteKeptOpen(const std::string& name, std::string_view bytes);
bool RoomFileDelete(const std::string& name);
// The regular files a pattern (ChatDir + wildcard name) lists, upper case, without the directory.
std::vector<std::string> RoomFileList(const std::string& pattern);

// The file name of a full room-file name, without the chat directory.
std::string RoomFileLeaf(const std::string& name);

}  // namespace door
