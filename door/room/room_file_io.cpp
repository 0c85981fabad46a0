#include "door/room/room_file_io.h"

#include "door/room/room_state.h"
#include "platform/kept_open_file.h"
#include "platform/room_file.h"

namespace door {

std::string RoomFileLeaf(const std::string& name) {
    const std::string& dir = Room.ChatDir;
    // A name built elsewhere than the chat directory is no room file: its
    // leaf is refused by the platform.
    if (name.compare(0, dir.size(), dir) != 0) return "/";
    return name.substr(dir.size());
}

bool RoomFileExists(const std::string& name) {
    return platform::RoomFileExists(Room.ChatDir, RoomFileLeaf(name));
}

std::optional<std::string> RoomFileBytes(const std::string& name, size_t limit) {
    return platform::RoomRead(Room.ChatDir, RoomFileLeaf(name), limit);
}

namespace {

bool AsText(const std::optional<std::string>& bytes, platform::TextFile& file) {
    if (!bytes) return false;
    file = platform::TextFromBytes(*bytes);
    return true;
}

}  // namespace

bool RoomFileText(const std::string& name, size_t limit, platform::TextFile& file) {
    return AsText(RoomFileBytes(name, limit), file);
}

bool RoomFileWrite(const std::string& name, std::string_view bytes) {
    return platform::RoomWrite(Room.ChatDir, RoomFileLeaf(name), bytes);
}

bool RoomFileTextKeptOpen(const std::string& name, size_t limit, platform::TextFile& file) {
    return AsText(platform::KeptOpenRead(Room.ChatDir, RoomFileLeaf(name), limit), file);
}

bool RoomFileWriteKeptOpen(const std::string& name, std::string_view bytes) {
    return platform::KeptOpenWrite(Room.ChatDir, RoomFileLeaf(name), bytes);
}

bool RoomFileDelete(const std::string& name) {
    return platform::RoomDelete(Room.ChatDir, RoomFileLeaf(name));
}

std::vector<std::string> RoomFileList(const std::string& pattern) {
    return platform::RoomList(Room.ChatDir, RoomFileLeaf(pattern));
}

}  // namespace door
