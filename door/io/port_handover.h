// The caller's line lent to an outside program (a file transfer): what is
// queued for the caller is sent first, then the program talks to the caller
// through a relay of the line (platform/line_program), so nothing it does
// to its own connection reaches the caller's line. Afterwards only the
// door's own unsent output is thrown away: the program's last bytes (the
// end of a YMODEM batch) are the caller's.
#pragma once

#include <string>
#include <vector>

namespace door {

struct LineLoan {
    bool ran = false;          // the program was started on the line
    bool lineDropped = false;  // the caller hung up meanwhile
};

// Runs program with args on the caller's line.
// A hang-up or a request to end the door meanwhile ends the program; the
// door's own key waits then end the run.
LineLoan LendLineTo(const std::string& program, const std::vector<std::string>& args);

}  // namespace door
