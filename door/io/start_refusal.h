// A start-up the door refuses (bad control file, bad drop file, unusable
// line, chat directory): the run ends with the refusal's exit code, and its
// message reaches the sysop even when the local screen is off or the BBS
// redraws the screen the moment the door ends.
#pragma once

#include <string>
#include <vector>

namespace door {

// The lines have been written on the local console already. They go to the
// system log with the node number; the end-of-program step puts the console
// back, then they follow as plain lines on standard error, unless that is
// the caller's line or already had them; then the program ends.
[[noreturn]] void RefuseStart(int exitCode, const std::vector<std::string>& lines);

}  // namespace door
