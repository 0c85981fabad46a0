// What Linux tells about a running process and the machine (/proc, uname).
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>

namespace bench {

// Counters of one process at one moment; -1 where /proc could not be read.
struct ProcessCounters {
    long long cpuTicks = -1;         // user + system time, in clock ticks (/proc/<pid>/stat)
    long long contextSwitches = -1;  // voluntary + involuntary (/proc/<pid>/status)
    long long ioCalls = -1;          // read- and write-like system calls (/proc/<pid>/io)
};
ProcessCounters ReadCounters(pid_t pid);

// Peak resident set size in kB (VmHWM), or -1.
long long PeakResidentKb(pid_t pid);

double ClockTicksPerSecond();

struct Machine {
    std::string cpu;     // model name
    long cores = 0;      // online processors
    std::string kernel;  // system name and release
    std::string load;    // the three load averages
};
Machine DescribeMachine();

// The number of entries in a directory, "." and ".." not counted.
size_t EntriesIn(const std::string& dir);

// The file system type of a directory as statfs names it ("tmpfs", "nfs" ...).
std::string FileSystemType(const std::string& dir);

}  // namespace bench
