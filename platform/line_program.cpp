#include "platform/line_program.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <dirent.h>
#include <fstream>

#include "platform/clock.h"
#include "platform/signals.h"

namespace platform {

namespace {

constexpr int kWatchStepMs = 50;
constexpr int kGraceMs = 2000;

bool HungUp(int fd) {
    if (fd < 0) return false;
    // No input events asked for: only a hang-up or an error wakes the poll,
    // so the program's own traffic on the line costs nothing here.
    pollfd p{fd, 0, 0};
    return ::poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

// A program that shares the door's controlling terminal as its input must
// stay in the door's process group, or reading it would stop the program.
bool OwnGroupPossible(int lineFd) {
    if (lineFd >= 0) return true;
    return !(::isatty(0) && ::tcgetpgrp(0) == ::getpgrp());
}

bool Reaped(pid_t pid, int& status) {
    pid_t r = ::waitpid(pid, &status, WNOHANG);
    return r == pid || (r < 0 && errno == ECHILD);
}

// The door's children now: with the door the subreaper of what it starts,
// whatever a program left behind (also in a session of its own) is here.
std::vector<pid_t> Children() {
    std::vector<pid_t> kids;
    DIR* tasks = ::opendir("/proc/self/task");
    if (!tasks) return kids;
    while (dirent* e = ::readdir(tasks)) {
        if (e->d_name[0] == '.') continue;
        std::ifstream in(std::string("/proc/self/task/") + e->d_name + "/children");
        for (pid_t kid; in >> kid;) kids.push_back(kid);
    }
    ::closedir(tasks);
    return kids;
}

// Ends everything the program started that is still there, its children's
// children too (each comes to the door when its parent ends), and reaps it.
void EndLeftovers() {
    const int64_t until = MonotonicMs() + kGraceMs;
    for (std::vector<pid_t> kids = Children(); !kids.empty() && MonotonicMs() < until; kids = Children()) {
        for (pid_t kid : kids) ::kill(kid, SIGKILL);
        int status = 0;
        while (::waitpid(-1, &status, WNOHANG) > 0) {
        }
        ::poll(nullptr, 0, 5);
    }
}

}  // namespace

int LineOpenForProgram(const std::string& device) {
    // Opened without waiting for a carrier, then made blocking for the program.
    int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return -1;
    int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) < 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

void LineClose(int fd) {
    if (fd >= 0) ::close(fd);
}

LineProgramEnd RunProgramOnLine(const std::string& program, const std::vector<std::string>& args, int lineFd,
                                int watchFd) {
    LineProgramEnd end;
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const bool ownGroup = OwnGroupPossible(lineFd);
    // What the program starts stays the door's to end, even in a session of its own.
    ::prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0);

    pid_t pid = ::fork();
    if (pid < 0) return end;
    if (pid == 0) {
        if (ownGroup) ::setpgid(0, 0);
        if (lineFd >= 0) {
            ::dup2(lineFd, 0);
            ::dup2(lineFd, 1);
        }
        // The door ignores SIGPIPE; the program gets the usual behaviour.
        ::signal(SIGPIPE, SIG_DFL);
        ::execvp(program.c_str(), argv.data());
        ::_exit(127);
    }
    if (ownGroup) ::setpgid(pid, pid);  // either side may win the race; both ask for the same

    auto signalIt = [&](int sig) {
        if (!ownGroup || ::kill(-pid, sig) != 0) ::kill(pid, sig);
    };
    int status = 0;
    int64_t killAt = -1;
    bool reaped = false;
    while (!(reaped = Reaped(pid, status))) {
        if (!end.stopped) {
            if (HungUp(watchFd) || SignalHangUp()) end.lineDropped = true;
            if (end.lineDropped || SignalTerminate()) {
                end.stopped = true;
                signalIt(SIGTERM);
                killAt = MonotonicMs() + kGraceMs;
            }
        } else if (killAt >= 0 && MonotonicMs() >= killAt) {
            signalIt(SIGKILL);
            killAt = -1;
        }
        ::poll(nullptr, 0, kWatchStepMs);  // a real wait, whatever the door's clock hooks say
    }
    if (end.stopped && ownGroup) ::kill(-pid, SIGKILL);  // whatever the batch file left running
    EndLeftovers();
    if (reaped && WIFEXITED(status)) end.status = WEXITSTATUS(status);
    return end;
}

}  // namespace platform
