// The caller's line lent to an outside program (a file transfer): what is
// queued for the caller is sent first, the port is released, the program
// runs on the line, and the port is taken back afterwards with whatever was
// still queued thrown away.
#pragma once

#include <string>
#include <vector>

namespace door {

struct LineLoan {
    bool ran = false;          // the program was started on the line
    bool lineDropped = false;  // the caller hung up meanwhile
};

// Runs program with args on the caller's line and takes the port back.
// A hang-up or a request to end the door meanwhile ends the program; the
// door's own key waits then end the run.
LineLoan LendLineTo(const std::string& program, const std::vector<std::string>& args);

}  // namespace door
