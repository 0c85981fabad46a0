// Lending the caller's line to another program (the sysop's transfer batch
// file): the program talks to the caller over a socket whose other end the
// door relays to and from the line, and a line that hangs up, or a request
// to end the door, ends the program too, so the door never waits on a
// program that talks to nobody. The program never holds the line itself:
// what it does to its standard input and output as it ends (a sender that
// empties its line's buffers, tcflush, after its last block) cannot throw
// away bytes the caller has not read yet.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Opens the caller's device once more for the relay to a program: a
// description of its own, non-blocking, never the controlling terminal.
// -1 when it cannot be opened.
int LineOpenForProgram(const std::string& device);
void LineClose(int fd);

struct LineProgramEnd {
    int status = -1;           // exit status, or -1 when it could not start or a signal ended it
    bool lineDropped = false;  // the line hung up while it ran
    bool stopped = false;      // it was ended because of a hang-up or a termination signal
};

// Runs program with args (argv[1...]) in a process group of its own, its
// standard input and output a socket relayed to lineFd (-1: the door's own
// standard input and output, as with the FOSSIL connection), its standard
// error the door's. While it runs, watchFd (the door's own descriptor of the
// line, or -1) is watched for a hang-up, and the door's hang-up and
// termination signals are served: either ends the program (SIGTERM, then
// SIGKILL after a grace period). The door is the subreaper of what it
// starts: whatever the program leaves running when it ends, however it
// ends (a child in a session of its own too), is ended with it. Returns
// once the program and all it started are gone and everything it wrote has
// been handed to the line; what the caller sent that the program did not
// read is thrown away. alreadyRead: bytes of the line the door had read but
// not used; the program gets them first (a receiver that answered at once).
LineProgramEnd RunProgramOnLine(const std::string& program, const std::vector<std::string>& args, int lineFd,
                                int watchFd, std::string_view alreadyRead = {});

}  // namespace platform
