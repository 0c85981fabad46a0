#include "platform/program.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace platform {

std::string CommandProcessor() {
    const char* comspec = std::getenv("COMSPEC");
    return comspec && *comspec ? std::string(comspec) : std::string("/bin/sh");
}

int RunProgram(const std::string& program, const std::vector<std::string>& args, int stdinFd, int stdoutFd) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = ::fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        if (stdinFd >= 0 && stdinFd != 0) ::dup2(stdinFd, 0);
        if (stdoutFd >= 0 && stdoutFd != 1) ::dup2(stdoutFd, 1);
        ::execvp(program.c_str(), argv.data());
        ::_exit(127);
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    return -1;
}

}  // namespace platform
