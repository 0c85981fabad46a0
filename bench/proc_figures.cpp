#include "bench/proc_figures.h"

#include <dirent.h>
#include <sys/statfs.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace bench {

namespace {

std::string ProcFile(pid_t pid, const char* name) { return "/proc/" + std::to_string(pid) + "/" + name; }

// The number after "key:" in a file of "key: value" lines, or -1.
long long Field(const std::string& path, const std::string& key) {
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (line.compare(0, key.size(), key) == 0 && line.size() > key.size() && line[key.size()] == ':')
            return std::atoll(line.c_str() + key.size() + 1);
    }
    return -1;
}

}  // namespace

ProcessCounters ReadCounters(pid_t pid) {
    ProcessCounters c;
    std::ifstream in(ProcFile(pid, "stat"));
    std::string stat;
    std::getline(in, stat);
    // The command name in parentheses may hold blanks; fields count from after it.
    const size_t close = stat.rfind(')');
    if (close != std::string::npos && close + 2 < stat.size()) {
        std::istringstream fields(stat.substr(close + 2));
        std::string field;
        long long utime = -1, stime = -1;
        // Field 3 (state) is the first after the name; utime and stime are 14 and 15.
        for (int n = 3; n <= 15 && fields >> field; ++n) {
            if (n == 14) utime = std::atoll(field.c_str());
            if (n == 15) stime = std::atoll(field.c_str());
        }
        if (utime >= 0 && stime >= 0) c.cpuTicks = utime + stime;
    }
    const long long voluntary = Field(ProcFile(pid, "status"), "voluntary_ctxt_switches");
    const long long involuntary = Field(ProcFile(pid, "status"), "nonvoluntary_ctxt_switches");
    if (voluntary >= 0 && involuntary >= 0) c.contextSwitches = voluntary + involuntary;
    const long long reads = Field(ProcFile(pid, "io"), "syscr");
    const long long writes = Field(ProcFile(pid, "io"), "syscw");
    if (reads >= 0 && writes >= 0) c.ioCalls = reads + writes;
    return c;
}

long long PeakResidentKb(pid_t pid) { return Field(ProcFile(pid, "status"), "VmHWM"); }

double ClockTicksPerSecond() { return static_cast<double>(sysconf(_SC_CLK_TCK)); }

Machine DescribeMachine() {
    Machine m;
    std::ifstream cpuinfo("/proc/cpuinfo");
    std::string line;
    while (m.cpu.empty() && std::getline(cpuinfo, line)) {
        if (line.rfind("model name", 0) != 0 && line.rfind("Hardware", 0) != 0) continue;
        const size_t colon = line.find(':');
        if (colon != std::string::npos) m.cpu = line.substr(line.find_first_not_of(" \t", colon + 1));
    }
    if (m.cpu.empty()) m.cpu = "unknown processor";
    m.cores = sysconf(_SC_NPROCESSORS_ONLN);
    utsname u{};
    if (uname(&u) == 0) m.kernel = std::string(u.sysname) + " " + u.release + " " + u.machine;
    std::ifstream loadavg("/proc/loadavg");
    std::string one, five, fifteen;
    if (loadavg >> one >> five >> fifteen) m.load = one + " " + five + " " + fifteen;
    return m;
}

size_t EntriesIn(const std::string& dir) {
    size_t n = 0;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d))
            if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) ++n;
        closedir(d);
    }
    return n;
}

std::string FileSystemType(const std::string& dir) {
    struct Kind {
        unsigned long magic;
        const char* name;
    };
    // The f_type values of linux/magic.h for the file systems a chat directory is likely on.
    static constexpr Kind kKinds[] = {
        {0x01021994UL, "tmpfs"}, {0xEF53UL, "ext4"},      {0x6969UL, "nfs"},
        {0xFE534D42UL, "smb2"},  {0xFF534D42UL, "cifs"},  {0x65735546UL, "fuse"},
        {0x58465342UL, "xfs"},   {0x9123683EUL, "btrfs"}, {0x794C7630UL, "overlayfs"},
    };
    struct statfs fs {};
    if (statfs(dir.c_str(), &fs) != 0) return "unknown";
    const auto type = static_cast<unsigned long>(fs.f_type);
    for (const Kind& kind : kKinds)
        if (kind.magic == type) return kind.name;
    char hex[32];
    std::snprintf(hex, sizeof hex, "type 0x%lx", type);
    return hex;
}

}  // namespace bench
