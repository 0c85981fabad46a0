// Lending the caller's line to another program (the sysop's transfer batch
// file): the program gets the line as its standard input and output, and
// a line that hangs up, or a request to end the door, ends the program too,
// so the door never waits on a program that talks to nobody.
#pragma once

#include <string>
#include <vector>

namespace platform {

// Opens the caller's device once more for a program: a description of its
// own, blocking, never the controlling terminal. -1 when it cannot be opened.
int LineOpenForProgram(const std::string& device);
void LineClose(int fd);

struct LineProgramEnd {
    int status = -1;           // exit status, or -1 when it could not start or a signal ended it
    bool lineDropped = false;  // the line hung up while it ran
    bool stopped = false;      // it was ended because of a hang-up or a termination signal
};

// Runs program with args (argv[1...]), with lineFd as its standard input
// and output (-1: the door's own, as with the FOSSIL connection) and the
// door's standard error. While it runs, watchFd (the door's own descriptor
// of the line, or -1) is watched for a hang-up, and the door's hang-up and
// termination signals are served: either ends the program (SIGTERM, then
// SIGKILL after a grace period). The door is the subreaper of what it
// starts: whatever the program leaves running when it ends, however it
// ends (a child in a session of its own too), is ended with it. Returns
// once the program and all it started are gone.
LineProgramEnd RunProgramOnLine(const std::string& program, const std::vector<std::string>& args, int lineFd,
                                int watchFd);

}  // namespace platform
