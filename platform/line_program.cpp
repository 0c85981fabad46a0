#include "platform/line_program.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <dirent.h>
#include <fstream>
#include <cstdint>

#include "platform/clock.h"
#include "platform/signals.h"

namespace platform {

namespace {

constexpr int kWatchStepMs = 50;
constexpr int kGraceMs = 2000;
// The program's socket holds about as much as a terminal line's buffer, so
// that it is paced by the caller as it would be on the line itself.
constexpr int kSocketBytes = 4096;
// Bytes held on the way in either direction before that side is read again.
constexpr size_t kRelayHeld = 16384;
// A write to a blocking descriptor that reported room: small enough to fit.
constexpr size_t kWriteStep = 512;
// After the program ended, its last bytes may take this long to make any
// progress onto the line before they are given up.
constexpr int64_t kStallMs = 30000;

bool HungUp(int fd) {
    if (fd < 0) return false;
    // No input events asked for: only a hang-up or an error wakes the poll,
    // so the program's own traffic on the line costs nothing here.
    pollfd p{fd, 0, 0};
    return ::poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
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

bool Retryable() { return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR; }

// The two ends of a relay and what is on its way between them.
struct Relay {
    int lineIn = -1, lineOut = -1;
    int program = -1;  // the door's end of the program's socket
    std::string toLine, toProgram;
    bool lineEnded = false;     // the caller's side hung up
    bool programEnded = false;  // the program's side is closed or gone
};

// Moves what the descriptors are ready for; waits at most waitMs for one.
void RelayStep(Relay& r, bool readProgramOnly, int waitMs) {
    pollfd fds[3];
    int n = 0;
    int inAt = -1, outAt = -1, progAt = -1;
    const bool wantLine = !readProgramOnly && !r.lineEnded && r.toProgram.size() < kRelayHeld;
    const bool wantOut = !r.lineEnded && !r.toLine.empty();
    if (r.lineIn == r.lineOut && (wantLine || wantOut)) {
        inAt = outAt = n;
        fds[n++] = pollfd{r.lineIn, static_cast<short>((wantLine ? POLLIN : 0) | (wantOut ? POLLOUT : 0)), 0};
    } else {
        if (wantLine) {
            inAt = n;
            fds[n++] = pollfd{r.lineIn, POLLIN, 0};
        }
        if (wantOut) {
            outAt = n;
            fds[n++] = pollfd{r.lineOut, POLLOUT, 0};
        }
    }
    if (!r.programEnded) {
        short events = 0;
        if (r.toLine.size() < kRelayHeld) events |= POLLIN;
        if (!r.toProgram.empty()) events |= POLLOUT;
        if (events) {
            progAt = n;
            fds[n++] = pollfd{r.program, events, 0};
        }
    }
    if (::poll(fds, static_cast<nfds_t>(n), waitMs) <= 0) return;
    char buf[4096];
    if (progAt >= 0 && (fds[progAt].revents & (POLLIN | POLLHUP | POLLERR))) {
        ssize_t got = ::recv(r.program, buf, sizeof buf, MSG_DONTWAIT);
        if (got > 0)
            r.toLine.append(buf, static_cast<size_t>(got));
        else if (got == 0 || !Retryable())
            r.programEnded = true;
    }
    if (progAt >= 0 && !r.programEnded && !r.toProgram.empty() && (fds[progAt].revents & POLLOUT)) {
        ssize_t put = ::send(r.program, r.toProgram.data(), r.toProgram.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
        if (put > 0)
            r.toProgram.erase(0, static_cast<size_t>(put));
        else if (put < 0 && !Retryable())
            r.programEnded = true;
    }
    if (r.programEnded) r.toProgram.clear();
    if (inAt >= 0 && (fds[inAt].revents & (POLLIN | POLLHUP | POLLERR))) {
        ssize_t got = ::read(r.lineIn, buf, sizeof buf);
        if (got > 0) {
            if (!r.programEnded) r.toProgram.append(buf, static_cast<size_t>(got));
        } else if (got == 0 || !Retryable()) {
            r.lineEnded = true;
        }
    }
    if (outAt >= 0 && !r.lineEnded && !r.toLine.empty() && (fds[outAt].revents & POLLOUT)) {
        const size_t step = r.toLine.size() < kWriteStep ? r.toLine.size() : kWriteStep;
        ssize_t put = ::write(r.lineOut, r.toLine.data(), step);
        if (put > 0)
            r.toLine.erase(0, static_cast<size_t>(put));
        else if (put < 0 && !Retryable())
            r.lineEnded = true;
    }
    if (r.lineEnded) r.toLine.clear();
}

// Hands the ended program's last bytes to the line: all that it wrote
// before it ended, while they make progress and the caller is there.
void RelayRest(Relay& r) {
    int64_t progressAt = MonotonicMs();
    while (!r.lineEnded && !SignalHangUp() && !SignalTerminate()) {
        const size_t before = r.toLine.size();
        const bool more = !r.programEnded;
        if (!more && r.toLine.empty()) return;
        RelayStep(r, true, kWatchStepMs);
        // Whatever the program left running may hold its end open: only
        // bytes already written count, nothing is waited for.
        if (more && r.toLine.size() == before) {
            pollfd p{r.program, POLLIN, 0};
            if (::poll(&p, 1, 0) <= 0) r.programEnded = true;
        }
        if (r.toLine.size() != before) progressAt = MonotonicMs();
        if (MonotonicMs() - progressAt > kStallMs) return;
    }
}

}  // namespace

int LineOpenForProgram(const std::string& device) {
    // Opened without waiting for a carrier; the relay's own description.
    return ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
}

void LineClose(int fd) {
    if (fd >= 0) ::close(fd);
}

LineProgramEnd RunProgramOnLine(const std::string& program, const std::vector<std::string>& args, int lineFd,
                                int watchFd, std::string_view alreadyRead) {
    LineProgramEnd end;
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // What the program starts stays the door's to end, even in a session of its own.
    ::prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0);

    int pair[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) return end;
    for (int fd : pair) {
        int bytes = kSocketBytes;
        ::setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &bytes, sizeof bytes);
        ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &bytes, sizeof bytes);
    }
    pid_t pid = ::fork();
    if (pid < 0) {
        ::close(pair[0]);
        ::close(pair[1]);
        return end;
    }
    if (pid == 0) {
        ::setpgid(0, 0);
        ::dup2(pair[1], 0);
        ::dup2(pair[1], 1);
        // The door ignores SIGPIPE; the program gets the usual behaviour.
        ::signal(SIGPIPE, SIG_DFL);
        ::execvp(program.c_str(), argv.data());
        ::_exit(127);
    }
    ::setpgid(pid, pid);  // either side may win the race; both ask for the same
    ::close(pair[1]);

    Relay r;
    r.lineIn = lineFd >= 0 ? lineFd : 0;
    r.lineOut = lineFd >= 0 ? lineFd : 1;
    r.program = pair[0];
    r.toProgram = alreadyRead;

    auto signalIt = [&](int sig) {
        if (::kill(-pid, sig) != 0) ::kill(pid, sig);
    };
    int status = 0;
    int64_t killAt = -1;
    bool reaped = false;
    while (!(reaped = Reaped(pid, status))) {
        if (!end.stopped) {
            if (r.lineEnded || HungUp(watchFd) || SignalHangUp()) end.lineDropped = true;
            if (end.lineDropped || SignalTerminate()) {
                end.stopped = true;
                signalIt(SIGTERM);
                killAt = MonotonicMs() + kGraceMs;
            }
        } else if (killAt >= 0 && MonotonicMs() >= killAt) {
            signalIt(SIGKILL);
            killAt = -1;
        }
        RelayStep(r, false, kWatchStepMs);
    }
    if (end.stopped)
        ::kill(-pid, SIGKILL);  // whatever the batch file left running
    else
        RelayRest(r);
    EndLeftovers();
    if (r.lineEnded) end.lineDropped = true;
    ::close(r.program);
    // What the caller's side sent for the program and it never read (a
    // receiver's late requests) is not taken as keys.
    if (!end.lineDropped && ::isatty(r.lineIn)) ::tcflush(r.lineIn, TCIFLUSH);
    if (reaped && WIFEXITED(status)) end.status = WEXITSTATUS(status);
    return end;
}

}  // namespace platform
