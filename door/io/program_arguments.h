// The program's arguments as the BBS passed them (argv[1...]), kept for
// the command line of the control-file loader and the local logon's node.
#pragma once

#include <string>
#include <vector>

namespace door {

void SetProgramArguments(int argc, char** argv);
void SetProgramArguments(std::vector<std::string> args);
const std::vector<std::string>& ProgramArguments();

}  // namespace door
