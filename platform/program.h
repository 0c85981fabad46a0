// Running another program: the command processor named by COMSPEC (or
// /bin/sh) with separate arguments, never through a command line that a
// shell parses again.
#pragma once

#include <string>
#include <vector>

namespace platform {

// The command processor: COMSPEC when set, otherwise /bin/sh.
std::string CommandProcessor();

// Runs program with args (argv[1...]) and the given descriptors as its
// standard input and output (-1 keeps the door's own); waits for it and
// returns its exit status, or -1 when it could not be started.
int RunProgram(const std::string& program, const std::vector<std::string>& args, int stdinFd = -1,
               int stdoutFd = -1);

}  // namespace platform
