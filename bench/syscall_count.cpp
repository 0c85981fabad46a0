#include "bench/syscall_count.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <cctype>
#include <sstream>
#include <thread>

#include "tests/support/door_dir.h"

namespace bench {

namespace {

constexpr char kPerfProbe[] = "perf stat -e raw_syscalls:sys_enter -x, true >/dev/null 2>&1";

// perf's "count,,raw_syscalls:sys_enter,..." line.
std::optional<long long> PerfTotal(const std::string& path) {
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        if (line.find("raw_syscalls:sys_enter") != std::string::npos && !line.empty() &&
            std::isdigit(static_cast<unsigned char>(line[0])))
            return std::atoll(line.c_str());
    return std::nullopt;
}

// The calls column of strace's summary line "total".
std::optional<long long> StraceTotal(const std::string& path) {
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        std::vector<std::string> words;
        for (std::string w; fields >> w;) words.push_back(w);
        if (words.size() >= 5 && words.back() == "total") return std::atoll(words[3].c_str());
    }
    return std::nullopt;
}

}  // namespace

std::string SyscallCounter() {
    static const std::string counter = [] {
        if (std::system(kPerfProbe) == 0) return std::string("perf");
        if (std::system("command -v strace >/dev/null 2>&1") == 0) return std::string("strace");
        return std::string();
    }();
    return counter;
}

std::optional<long long> CountSyscalls(const std::vector<pid_t>& pids, const std::function<void()>& body) {
    const std::string tool = SyscallCounter();
    if (tool.empty() || pids.empty()) return std::nullopt;
    support::TempDir dir = support::MakeChatDir();
    const std::string out = dir.PathOf("count.txt");
    std::vector<std::string> args;
    if (tool == "perf") {
        std::string list;
        for (pid_t pid : pids) list += (list.empty() ? "" : ",") + std::to_string(pid);
        args = {"perf", "stat", "-e", "raw_syscalls:sys_enter", "-x,", "-o", out, "-p", list};
    } else {
        args = {"strace", "-c", "-f", "-q", "-o", out};
        for (pid_t pid : pids) {
            args.push_back("-p");
            args.push_back(std::to_string(pid));
        }
    }
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t counter = ::fork();
    if (counter < 0) return std::nullopt;
    if (counter == 0) {
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    // Attaching takes a moment; the room is quiet until body starts, and
    // the caller counts the characters over all of body.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    body();
    ::kill(counter, SIGINT);
    int status = 0;
    ::waitpid(counter, &status, 0);
    return tool == "perf" ? PerfTotal(out) : StraceTotal(out);
}

}  // namespace bench
