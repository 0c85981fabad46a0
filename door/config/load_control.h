// The door's command line and the control file's first pass: the general
// settings into Door, before the drop file and the port.
#pragma once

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

}  // namespace door
