// The door's control file: the command line and first pass (general
// settings into Door, before the drop file and the port), and the second
// pass (the chat room's own lines).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace door {

struct LoaderState {
    std::string ControlFileName;
    std::string ConfigSuffix;
    bool ForceLocal = false;
    std::string OpenedName;     // the file the first pass read
    bool UsedFallback = false;  // it was "doorio.ctl"
};
extern LoaderState Loader;

// Applies the options of the program arguments to Door and the loader state.
void ParseCommandLine(const std::vector<std::string>& args);

// Start values, command line, /M name, first pass, /L; ends the run on an error.
void LoadControlFile(std::string_view controlFileName);

struct RoomSettings {
    int16_t SysopLevel = 0;
    std::string Extra;  // the chat directory as written, upper case
};

// Reads base name + ".CTL" for SYSSEC and EXTRA; ends the run with exit code 1 on an error.
RoomSettings ReadRoomSettings(std::string_view baseName);

}  // namespace door
