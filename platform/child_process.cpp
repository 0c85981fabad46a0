#include "platform/child_process.h"

#include <fcntl.h>
#include <linux/close_range.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

namespace platform {

pid_t StartChild(const ChildLaunch& launch) {
    pid_t pid = ::fork();
    if (pid != 0) return pid;

    // The new process: the handed descriptor at its number, nothing else
    // beyond standard error.
    int nullFd = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    if (nullFd < 0) ::_exit(126);
    ::dup2(nullFd, 0);
    ::dup2(nullFd, 1);
    if (launch.handOver >= 0) {
        int copy = ::fcntl(launch.handOver, F_DUPFD_CLOEXEC, launch.handOverAs + 1);
        if (copy < 0 || ::dup2(copy, launch.handOverAs) < 0) ::_exit(126);
    }
    ::syscall(SYS_close_range, 3u, ~0u, CLOSE_RANGE_CLOEXEC);
    if (launch.handOver >= 0) ::fcntl(launch.handOverAs, F_SETFD, 0);
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    for (int sig : {SIGHUP, SIGTERM, SIGINT, SIGQUIT, SIGPIPE, SIGCHLD}) ::sigaction(sig, &dfl, nullptr);
    if (!launch.workDir.empty() && ::chdir(launch.workDir.c_str()) != 0) {
        if (launch.failed) launch.failed("chdir", errno);
        ::_exit(126);
    }
    std::vector<std::string> args = launch.args;
    if (launch.prepare && !launch.prepare(args)) ::_exit(0);
    if (launch.handOver >= 0) ::fcntl(launch.handOverAs, F_SETFD, 0);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(launch.program.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(launch.program.c_str(), argv.data());
    if (launch.failed) launch.failed("exec", errno);
    ::_exit(127);
}

std::vector<ChildEnd> ReapEndedChildren() {
    std::vector<ChildEnd> ended;
    for (;;) {
        int status = 0;
        pid_t pid = ::waitpid(-1, &status, WNOHANG);
        if (pid < 0 && errno == EINTR) continue;
        if (pid <= 0) break;
        if (WIFSIGNALED(status))
            ended.push_back({pid, -1, WTERMSIG(status)});
        else
            ended.push_back({pid, WEXITSTATUS(status), 0});
    }
    return ended;
}

void SignalChild(pid_t pid, int signal) {
    if (pid > 0) ::kill(pid, signal);
}

std::string OwnProgramDir() {
    std::error_code ec;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string(".") : self.parent_path().string();
}

}  // namespace platform
