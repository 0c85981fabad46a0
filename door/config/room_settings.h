// The control file's second pass: the chat room's own lines, read after
// the door I/O layer has started.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace door {

struct RoomSettings {
    int16_t SysopLevel = 0;
    std::string Extra;         // the chat directory, upper case
    std::string ExtraWritten;  // the same as the sysop wrote it, for messages
};

// Reads base name + ".CTL" for SYSSEC and EXTRA; ends the run with kExitNoSysopLevel
// (SYSSEC) or kExitBadConfig (no file) on an error.
RoomSettings ReadRoomSettings(std::string_view baseName);

}  // namespace door
