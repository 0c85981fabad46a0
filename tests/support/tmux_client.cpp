#include "tests/support/tmux_client.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <thread>

namespace support {

namespace {

std::atomic<int> counter{0};

// Runs argv without a shell and returns what it printed. A command that
// starts the tmux server gets no pipe (capture false): the server would
// keep it open, and the read would never end.
std::string RunProgram(const std::vector<std::string>& args, bool* ok, bool capture = true) {
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0) return {};
    pid_t pid = ::fork();
    if (pid == 0) {
        int devNull = ::open("/dev/null", O_RDWR);
        ::dup2(capture ? out[1] : devNull, 1);
        ::dup2(devNull, 0);
        ::dup2(devNull, 2);
        std::vector<char*> argv;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(out[1]);
    std::string text;
    char buf[4096];
    for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) != 0;) {
        if (n < 0) {
            if (errno == EINTR) continue;
            break;
        }
        text.append(buf, static_cast<size_t>(n));
    }
    ::close(out[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (ok) *ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return text;
}

}  // namespace

bool HaveTmuxAndTelnet() {
    bool tmux = false, telnet = false;
    RunProgram({"sh", "-c", "command -v tmux"}, &tmux);
    RunProgram({"sh", "-c", "command -v telnet"}, &telnet);
    return tmux && telnet;
}

TmuxClient::TmuxClient(const std::string& command,
                       const std::vector<std::pair<std::string, std::string>>& env, const std::string& dir) {
    server_ = "parlour-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    std::vector<std::string> args = {"new-session", "-d", "-s", "caller", "-x", "80", "-y", "25"};
    if (!dir.empty()) args.insert(args.end(), {"-c", dir});
    for (const auto& [name, value] : env) args.insert(args.end(), {"-e", name + "=" + value});
    // The pane stays when the client ends, so that its last words can be read.
    args.insert(args.end(), {command + "; echo '[client ended]'; sleep 600"});
    bool ok = false;
    RunProgram(Tmux(args), &ok, false);
    started_ = ok;
}

TmuxClient::~TmuxClient() { Run(Tmux({"kill-server"})); }

std::vector<std::string> TmuxClient::Tmux(std::vector<std::string> args) const {
    // No configuration file of the user's: the same terminal for every run.
    args.insert(args.begin(), {"tmux", "-f", "/dev/null", "-L", server_});
    return args;
}

std::string TmuxClient::Run(const std::vector<std::string>& args, bool* ok) const {
    return RunProgram(args, ok);
}

void TmuxClient::Type(std::string_view text) {
    Run(Tmux({"send-keys", "-t", "caller", "-l", std::string(text)}));
}

void TmuxClient::Enter() { Run(Tmux({"send-keys", "-t", "caller", "Enter"})); }

std::string TmuxClient::Screen() const { return Run(Tmux({"capture-pane", "-p", "-J", "-t", "caller"})); }

std::string TmuxClient::ScreenWithColours() const {
    return Run(Tmux({"capture-pane", "-p", "-J", "-e", "-t", "caller"}));
}

bool TmuxClient::WaitText(std::string_view text, milliseconds timeout) const {
    const auto until = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (Screen().find(text) != std::string::npos) return true;
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(milliseconds(100));
    }
}

std::string TmuxClient::Dump() const { return "tmux screen:\n" + ScreenWithColours(); }

}  // namespace support
