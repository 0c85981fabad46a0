// Programs started side by side and reaped when they end: the telnet front
// end runs one door per connection this way.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

namespace platform {

struct ChildLaunch {
    std::string program;
    std::vector<std::string> args;  // argv[1...]
    std::string workDir;            // empty: the current one
    int handOver = -1;              // a descriptor the program inherits ...
    int handOverAs = 3;             // ... at this number
    // Runs in the new process before the program starts (with the handed
    // descriptor already in place), and may add arguments; false ends it
    // there with exit code 0.
    std::function<bool(std::vector<std::string>& args)> prepare;
    // Runs in the new process when it cannot enter workDir ("chdir") or
    // start the program ("exec"), with the error number; it then ends with
    // exit code 126 or 127.
    std::function<void(const char* step, int error)> failed;
};

// Starts the program with standard input and output on /dev/null and the
// caller's standard error; only the handed-over descriptor is inherited
// besides. The process id, or -1.
pid_t StartChild(const ChildLaunch& launch);

struct ChildEnd {
    pid_t pid;
    int code;    // exit code, or -1 when a signal ended it
    int signal;  // the signal, or 0
};

// Every child that has ended since the last call, without waiting.
std::vector<ChildEnd> ReapEndedChildren();

void SignalChild(pid_t pid, int signal);

// The directory of the running program's own executable.
std::string OwnProgramDir();

}  // namespace platform
