// The change classifier the platform calls for each file of the chat
// directory that changed: what the change means to this node (a RoomChange
// of room_files.h, 0 for nothing).
#pragma once

#include <string_view>

namespace door {

unsigned RoomFileChange(std::string_view fileName);

}  // namespace door
