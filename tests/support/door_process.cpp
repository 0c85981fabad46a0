#include "tests/support/door_process.h"

#include "tests/support/loopback.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <stdexcept>

#include "platform/file_facts.h"

extern char** environ;

namespace support {

namespace {

constexpr milliseconds kPollStep{10};
constexpr milliseconds kDrainBound{5000};
constexpr std::string_view kRipQuery = "\x1b[!";

// What the child reports through the exec pipe when it cannot start.
struct StartFailure {
    int step;  // index into kStepNames
    int error;
};
constexpr const char* kStepNames[] = {"setsid", "TIOCSCTTY", "dup", "chdir", "execve"};

[[noreturn]] void ChildFail(int pipe_fd, int step) {
    const StartFailure failure{step, errno};
    [[maybe_unused]] ssize_t n = write(pipe_fd, &failure, sizeof failure);
    _exit(127);
}

std::vector<std::string> ChildEnvironment(const DoorOptions& options, const std::string& caller,
                                          const std::string& console) {
    std::map<std::string, std::string> vars;
    for (char** e = environ; e != nullptr && *e != nullptr; ++e) {
        const std::string entry = *e;
        const size_t eq = entry.find('=');
        if (eq == std::string::npos) continue;
        const std::string name = entry.substr(0, eq);
        // The developer's own door settings must not leak into a test.
        if (name.rfind("PARLOUR_", 0) == 0) continue;
        vars[name] = entry.substr(eq + 1);
    }
    vars["TERM"] = "xterm";
    if (options.caller == CallerLink::kSerial) {
        vars["PARLOUR_COM" + std::to_string(options.com_port)] = caller;
    }
    if (options.caller == CallerLink::kStdio || options.caller == CallerLink::kStdioTerminal)
        vars["PARLOUR_CONSOLE"] = console;
    for (const auto& [name, value] : options.env) vars[name] = value;
    std::vector<std::string> out;
    for (const auto& [name, value] : vars) out.push_back(name + "=" + value);
    return out;
}

std::vector<char*> CStrings(std::vector<std::string>& strings) {
    std::vector<char*> out;
    for (std::string& s : strings) out.push_back(s.data());
    out.push_back(nullptr);
    return out;
}

std::string Tail(const std::string& bytes, size_t keep) {
    if (bytes.size() <= keep) return Escaped(bytes);
    return "..." + Escaped(std::string_view(bytes).substr(bytes.size() - keep));
}

}  // namespace

std::string Describe(const ExitStatus& status) {
    if (status.signal != 0) {
        return "killed by signal " + std::to_string(status.signal) + " (" + strsignal(status.signal) + ")";
    }
    return "exit code " + std::to_string(status.code);
}

void PrintTo(const ExitStatus& status, std::ostream* out) { *out << Describe(status); }

std::string Escaped(std::string_view bytes) {
    std::string out;
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        switch (b) {
        case '\\': out += "\\\\"; break;
        case '\r': out += "\\r"; break;
        case '\n': out += "\\n"; break;
        case '\a': out += "\\a"; break;
        case '\b': out += "\\b"; break;
        default:
            if (b >= 0x20 && b < 0x7f) {
                out += c;
            } else {
                char hex[8];
                std::snprintf(hex, sizeof hex, "\\x%02x", b);
                out += hex;
            }
        }
    }
    return out;
}

DoorProcess::DoorProcess(DoorOptions options)
    : options_(std::move(options)),
      console_pty_(options_.cols, options_.rows),
      caller_term_(options_.cols, options_.rows),
      console_term_(options_.cols, options_.rows) {
    caller_term_.screen.SetUtf8Stream(options_.utf8_terminal);
    Start();
}

void DoorProcess::Start() {
    int child_socket = -1;
    int child_handle = -1;
    if (options_.caller == CallerLink::kSerial || options_.caller == CallerLink::kStdioTerminal ||
        options_.caller == CallerLink::kDeviceHandle) {
        caller_pty_ = std::make_unique<Pty>(options_.cols, options_.rows);
    } else if (options_.caller == CallerLink::kStdio) {
        int pair[2];
        if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) < 0) {
            throw std::runtime_error(std::string("socketpair: ") + std::strerror(errno));
        }
        caller_socket_ = pair[0];
        child_socket = pair[1];
        fcntl(caller_socket_, F_SETFL, fcntl(caller_socket_, F_GETFL) | O_NONBLOCK);
    } else if (options_.caller == CallerLink::kSocketHandle) {
        if (!LoopbackPair(caller_socket_, child_socket)) {
            throw std::runtime_error(std::string("loopback connection: ") + std::strerror(errno));
        }
        fcntl(caller_socket_, F_SETFL, fcntl(caller_socket_, F_GETFL) | O_NONBLOCK);
    } else {
        caller_term_.ended = true;
    }
    if (pipe2(wake_, O_CLOEXEC | O_NONBLOCK) < 0) {
        throw std::runtime_error(std::string("pipe2: ") + std::strerror(errno));
    }

    // Everything the child needs is built before fork: after it, only
    // async-signal-safe calls.
    std::vector<std::string> arg_strings{options_.program};
    arg_strings.insert(arg_strings.end(), options_.args.begin(), options_.args.end());
    std::vector<std::string> env_strings =
        ChildEnvironment(options_, CallerDevice(), console_pty_.SlaveName());
    std::vector<char*> argv = CStrings(arg_strings);
    std::vector<char*> envp = CStrings(env_strings);
    const char* work_dir = options_.work_dir.empty() ? nullptr : options_.work_dir.c_str();
    const char* program = options_.program.c_str();
    const int console = console_pty_.SlaveFd();
    int in_fd = child_socket >= 0 ? child_socket : console;
    if (options_.caller == CallerLink::kStdioTerminal) in_fd = caller_pty_->SlaveFd();
    if (options_.caller == CallerLink::kSocketHandle) {
        in_fd = console;
        child_handle = child_socket;
    }
    if (options_.caller == CallerLink::kDeviceHandle) child_handle = caller_pty_->SlaveFd();
    const int handle_number = options_.caller_handle;

    int report[2];
    if (pipe2(report, O_CLOEXEC) < 0) {
        throw std::runtime_error(std::string("pipe2: ") + std::strerror(errno));
    }

    pid_ = fork();
    if (pid_ < 0) {
        throw std::runtime_error(std::string("fork: ") + std::strerror(errno));
    }
    if (pid_ == 0) {
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        struct sigaction dfl {};
        dfl.sa_handler = SIG_DFL;
        for (int sig = 1; sig < NSIG; ++sig) {
            if (sig != SIGKILL && sig != SIGSTOP) sigaction(sig, &dfl, nullptr);
        }
        if (setsid() < 0) ChildFail(report[1], 0);
        if (ioctl(console, TIOCSCTTY, 0) < 0) ChildFail(report[1], 1);
        // Copies above 2 first, so that no source is overwritten when the test
        // runs without its own standard descriptors and a pty landed on 0-2.
        const int in_copy = fcntl(in_fd, F_DUPFD_CLOEXEC, 3);
        const int console_copy = fcntl(console, F_DUPFD_CLOEXEC, 3);
        const int handle_copy = child_handle >= 0 ? fcntl(child_handle, F_DUPFD_CLOEXEC, 3) : -1;
        if (in_copy < 0 || console_copy < 0 || (child_handle >= 0 && handle_copy < 0))
            ChildFail(report[1], 2);
        if (dup2(in_copy, 0) < 0 || dup2(in_copy, 1) < 0 || dup2(console_copy, 2) < 0) {
            ChildFail(report[1], 2);
        }
        if (work_dir != nullptr && chdir(work_dir) < 0) ChildFail(report[1], 3);
        // Descriptors the test process opened elsewhere must not reach the program.
        close_range(3, ~0U, CLOSE_RANGE_CLOEXEC);
        // The connection the BBS hands over, at the number its drop file names.
        if (handle_copy >= 0 && dup2(handle_copy, handle_number) < 0) ChildFail(report[1], 2);
        execve(program, argv.data(), envp.data());
        ChildFail(report[1], 4);
    }

    close(report[1]);
    if (child_socket >= 0) close(child_socket);
    StartFailure failure{};
    ssize_t n;
    do {
        n = read(report[0], &failure, sizeof failure);
    } while (n < 0 && errno == EINTR);
    close(report[0]);
    if (n == static_cast<ssize_t>(sizeof failure)) {
        int status = 0;
        waitpid(pid_, &status, 0);
        exit_ = ExitStatus{127, 0};
        for (int& fd : wake_) close(std::exchange(fd, -1));
        if (caller_socket_ >= 0) close(std::exchange(caller_socket_, -1));
        throw std::runtime_error("starting " + options_.program + ": " + kStepNames[failure.step] + ": " +
                                 std::strerror(failure.error));
    }
    pump_ = std::thread([this] { Pump(); });
}

DoorProcess::~DoorProcess() {
    if (pid_ > 0 && !exit_) {
        if (!ExitedNoReap()) {
            kill(pid_, SIGTERM);
            const auto deadline = std::chrono::steady_clock::now() + options_.kill_grace;
            while (!ExitedNoReap() && std::chrono::steady_clock::now() < deadline) {
                std::this_thread::sleep_for(kPollStep);
            }
        }
        Reap();
    }
    stop_ = true;
    Wake();
    if (pump_.joinable()) pump_.join();
    StopReceiver();
    if (caller_socket_ >= 0) close(caller_socket_);
    for (int fd : wake_) {
        if (fd >= 0) close(fd);
    }
}

std::string DoorProcess::CallerDevice() const {
    return caller_pty_ ? caller_pty_->SlaveName() : std::string();
}

std::optional<unsigned> DoorProcess::CallerSpeed() const {
    std::lock_guard lock(io_mutex_);
    if (!caller_pty_ || slaves_closed_) return std::nullopt;
    termios tio{};
    if (tcgetattr(caller_pty_->SlaveFd(), &tio) != 0) return std::nullopt;
    return static_cast<unsigned>(cfgetospeed(&tio));
}

void DoorProcess::Wake() {
    if (wake_[1] >= 0) {
        [[maybe_unused]] ssize_t n = write(wake_[1], "x", 1);
    }
}

bool DoorProcess::SendCaller(std::string_view bytes) {
    std::lock_guard write_lock(write_mutex_);
    int fd;
    {
        std::lock_guard lock(io_mutex_);
        fd = caller_pty_ ? caller_pty_->MasterFd() : caller_socket_;
    }
    return WriteAll(fd, bytes, kWaitDefault);
}

bool DoorProcess::SendConsole(std::string_view bytes) {
    std::lock_guard write_lock(write_mutex_);
    return WriteAll(console_pty_.MasterFd(), bytes, kWaitDefault);
}

void DoorProcess::HangUp() {
    {
        std::lock_guard write_lock(write_mutex_);
        std::lock_guard lock(io_mutex_);
        if (caller_pty_) caller_pty_->Close();
        if (caller_socket_ >= 0) {
            // shutdown reaches the program at once, even while the pump's poll
            // still holds the socket.
            shutdown(caller_socket_, SHUT_RDWR);
            close(caller_socket_);
            caller_socket_ = -1;
        }
    }
    {
        std::lock_guard lock(mutex_);
        caller_term_.ended = true;
    }
    changed_.notify_all();
    // The pump's poll holds the master until it returns; a pty hangs up only
    // when its last reference goes.
    Wake();
}

void DoorProcess::Terminate(int signal) {
    if (pid_ > 0 && !exit_) kill(pid_, signal);
}

bool DoorProcess::ExitedNoReap() {
    siginfo_t info{};
    if (waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) < 0) {
        return errno == ECHILD;
    }
    return info.si_pid != 0;
}

void DoorProcess::Reap() {
    // Anything the program left behind in its session goes too: it would hold
    // the ptys open. The leader is not reaped yet, so the group id is still ours.
    kill(-pid_, SIGKILL);
    int status = 0;
    pid_t r;
    do {
        r = waitpid(pid_, &status, 0);
    } while (r < 0 && errno == EINTR);
    if (r == pid_ && WIFSIGNALED(status)) {
        exit_ = ExitStatus{-1, WTERMSIG(status)};
    } else if (r == pid_) {
        exit_ = ExitStatus{WEXITSTATUS(status), 0};
    } else {
        exit_ = ExitStatus{-1, 0};
    }
    {
        std::lock_guard lock(io_mutex_);
        console_pty_.CloseSlave();
        if (caller_pty_) caller_pty_->CloseSlave();
        slaves_closed_ = true;
    }
    Wake();
}

void DoorProcess::DrainAfterExit(milliseconds timeout) {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, timeout, [this] { return caller_term_.ended && console_term_.ended; });
}

std::optional<ExitStatus> DoorProcess::WaitExit(milliseconds timeout) {
    if (exit_) return exit_;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!ExitedNoReap()) {
        if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
        std::this_thread::sleep_for(kPollStep);
    }
    Reap();
    DrainAfterExit(kDrainBound);
    return exit_;
}

bool DoorProcess::Running() { return !exit_ && !ExitedNoReap(); }

// Reads what is waiting on one side; false when nothing came.
bool DoorProcess::ReadSide(Side side) {
    std::string chunk;
    bool ended = false;
    {
        std::lock_guard lock(io_mutex_);
        if (side == Side::kConsole || caller_pty_) {
            Pty& pty = side == Side::kConsole ? console_pty_ : *caller_pty_;
            const ReadStatus status = pty.Read(chunk);
            ended = status == ReadStatus::kClosed || (status == ReadStatus::kNoSlave && slaves_closed_);
        } else if (caller_socket_ >= 0) {
            char buf[4096];
            for (;;) {
                const ssize_t n = recv(caller_socket_, buf, sizeof buf, MSG_DONTWAIT);
                if (n > 0) {
                    chunk.append(buf, static_cast<size_t>(n));
                    continue;
                }
                if (n < 0 && errno == EINTR) continue;
                ended = n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
                break;
            }
        } else {
            ended = true;
        }
    }
    if (chunk.empty() && !ended) return false;
    {
        std::lock_guard lock(mutex_);
        Terminal& term = TerminalOf(side);
        if (side == Side::kCaller) {
            if (options_.rip.on) {
                TakeCallerBytes(chunk);
            } else if (options_.caller == CallerLink::kSocketHandle) {
                term.bytes += chunk;
                term.screen.FeedStream(telnet_.Feed(chunk));
                if (options_.telnet_answers) telnet_answers_ += telnet_.TakeAnswers();
            } else {
                term.bytes += chunk;
                term.screen.FeedStream(chunk);
            }
            size_t at = rip_scan_from_;
            while ((at = term.bytes.find(kRipQuery, at)) != std::string::npos) {
                ++rip_queries_;
                at += kRipQuery.size();
                rip_scan_from_ = at;
            }
            // A query split between two reads is found on the next one.
            if (term.bytes.size() >= kRipQuery.size() - 1) {
                rip_scan_from_ = std::max(rip_scan_from_, term.bytes.size() - (kRipQuery.size() - 1));
            }
            QueueCallerAnswers(term);
        } else {
            term.bytes += chunk;
            term.screen.Feed(chunk);
        }
        if (ended) term.ended = true;
    }
    changed_.notify_all();
    return !chunk.empty();
}

// The terminal answers in the order it was asked: the RIPscrip query
// (when it plays a terminal that answers it) before what libvterm itself
// answered for the bytes that came after it (the cursor position report
// ESC[6n asks for). Written by the pump's FlushToCaller.
void DoorProcess::QueueCallerAnswers(const Terminal& term) {
    std::string answers;
    if (options_.answer_rip_query) {
        for (; rip_answered_ < rip_queries_; ++rip_answered_) {
            if (options_.rip_answers >= 0 && rip_answered_ >= options_.rip_answers) break;
            answers += options_.rip_answer;
        }
    }
    const std::string& replies = term.screen.Replies();
    if (options_.answer_device_queries && replies.size() > replies_seen_)
        answers += replies.substr(replies_seen_);
    replies_seen_ = replies.size();
    to_caller_ += answers;
    answered_ += answers;
}

void DoorProcess::Pump() {
    bool quiet = false;  // a side reported hang-up with nothing to read
    while (!stop_) {
        pollfd fds[4];
        Side sides[4];
        int count = 0;
        fds[count++] = pollfd{wake_[0], POLLIN, 0};
        {
            std::lock_guard lock(io_mutex_);
            std::lock_guard screen_lock(mutex_);
            if (!console_term_.ended && console_pty_.IsOpen()) {
                sides[count] = Side::kConsole;
                fds[count++] = pollfd{console_pty_.MasterFd(), POLLIN, 0};
            }
            const int caller_fd = caller_pty_ ? caller_pty_->MasterFd() : caller_socket_;
            if (!caller_term_.ended && caller_fd >= 0) {
                sides[count] = Side::kCaller;
                fds[count++] = pollfd{caller_fd, POLLIN, 0};
            }
        }
        const int sideCount = count;
        // The receiving program's line is served by its own pass below.
        if (receiver_fd_ >= 0) fds[count++] = pollfd{receiver_fd_, POLLIN, 0};
        // Hang-up is reported at once and for ever; without data behind it, wait
        // a step instead of spinning.
        const int r = poll(fds, static_cast<nfds_t>(quiet ? 1 : count), static_cast<int>(kPollStep.count()));
        quiet = false;
        if (r < 0 && errno != EINTR) break;
        if (fds[0].revents & POLLIN) {
            char drain[64];
            while (read(wake_[0], drain, sizeof drain) > 0) {
            }
        }
        for (int i = 1; i < sideCount; ++i) {
            if (fds[i].revents == 0) continue;
            const bool got = ReadSide(sides[i]);
            if (!got && (fds[i].revents & (POLLHUP | POLLERR))) quiet = true;
        }
        AnswerTelnet();
        if (receiver_wanted_) StartReceiver();
        ServeReceiver();
        FlushToCaller();
    }
}

// --- The RIPscrip terminal ---------------------------------------------------

namespace {

constexpr std::string_view kFileQuestion = "!|1F030000";
// What makes a RIPscrip terminal receive: block mode with YMODEM-G, or the
// version-2 request to receive by YMODEM-G; the protocol starts on the next line.
constexpr std::string_view kReceiveTriggers[] = {
    "!|9\x1b"
    "06040000<>\r\n",
    "$XFER(RECEIVE,YMODEMG,IMAGE)$\r\n"};
constexpr size_t kLongestTrigger = 32;
// The end of a YMODEM batch: after the last file's EOT, block 0 with an
// empty name (its first byte NUL): 128 bytes and a CRC in all.
const std::string kBatchEnd("\x04\x01\x00\xff\x00", 5);
constexpr size_t kBatchEndLength = 1 + 3 + 128 + 2;

// "1." size "." MM/DD/YY "." HH:MM:SS for the door's copy, "0" when it has none.
std::string StampOf(const std::string& dir, const std::string& name) {
    std::optional<platform::DosFileFacts> facts =
        platform::DosFileFactsOf((dir.empty() ? std::string(".") : dir) + "/" + name);
    if (!facts) return "0";
    char text[64];
    const platform::DosFileTime& t = facts->time;
    std::snprintf(text, sizeof text, "1.%llu.%02d/%02d/%02d.%02d:%02d:%02d",
                  static_cast<unsigned long long>(facts->size), t.month, t.day, t.year % 100, t.hour,
                  t.minute, t.second);
    return text;
}

}  // namespace

void DoorProcess::TakeCallerBytes(std::string_view chunk) {
    Terminal& term = caller_term_;
    while (!chunk.empty()) {
        if (relay_to_receiver_) {
            const size_t before = term.transfer.size();
            term.transfer.append(chunk);
            // The end of this batch, not of one before it.
            const size_t from =
                std::max(transfer_from_, before > kBatchEndLength ? before - kBatchEndLength : 0);
            size_t end = term.transfer.find(kBatchEnd, from);
            if (end != std::string::npos) end += kBatchEndLength;
            if (end != std::string::npos && end > term.transfer.size())
                end = std::string::npos;  // still to come
            const size_t take = end == std::string::npos ? chunk.size() : end - before;
            to_receiver_.append(chunk.substr(0, take));
            if (end != std::string::npos) {
                term.transfer.resize(end);
                relay_to_receiver_ = false;
            }
            chunk.remove_prefix(take);
            continue;
        }
        const size_t before = term.bytes.size();
        term.bytes.append(chunk);
        size_t cut = std::string::npos;
        if (!options_.rip.receiver.empty()) {
            const size_t from =
                std::max(trigger_scan_from_, before > kLongestTrigger ? before - kLongestTrigger : 0);
            for (std::string_view trigger : kReceiveTriggers) {
                size_t at = term.bytes.find(trigger, from);
                if (at != std::string::npos) cut = std::min(cut, at + trigger.size());
            }
        }
        const size_t take = cut == std::string::npos ? chunk.size() : cut - before;
        term.bytes.resize(before + take);
        FeedScreen(chunk.substr(0, take));
        chunk.remove_prefix(take);
        if (cut != std::string::npos) {
            trigger_scan_from_ = cut;
            transfer_from_ = term.transfer.size();
            relay_to_receiver_ = true;
            receiver_wanted_ = true;
        }
    }
    FindFileQuestions();
}

void DoorProcess::FindFileQuestions() {
    Terminal& term = caller_term_;
    for (;;) {
        const size_t at = term.bytes.find(kFileQuestion, question_scan_from_);
        if (at == std::string::npos) {
            if (term.bytes.size() > kFileQuestion.size())
                question_scan_from_ = std::max(question_scan_from_, term.bytes.size() - kFileQuestion.size());
            return;
        }
        const size_t end = term.bytes.find("\r\n", at);
        if (end == std::string::npos) {
            question_scan_from_ = at;  // the rest of the line is still to come
            return;
        }
        question_scan_from_ = end + 2;
        FileQuestion q;
        q.name = term.bytes.substr(at + kFileQuestion.size(), end - at - kFileQuestion.size());
        q.asked = ++asked_[q.name];
        q.stamp = StampOf(options_.work_dir, q.name);
        term.questions.push_back(q);
        std::optional<std::string> answer = options_.rip.answer ? options_.rip.answer(q) : q.stamp;
        if (answer) to_caller_ += *answer + "\r";
    }
}

void DoorProcess::FeedScreen(std::string_view chunk) {
    std::string text;
    for (char c : chunk) {
        switch (rip_filter_) {
        case RipFilter::kBang:
            if (c == '|') {
                rip_filter_ = RipFilter::kCommand;
                rip_command_ += c;
                continue;
            }
            if (text_window_) text += '!';
            rip_filter_ = RipFilter::kText;
            break;
        case RipFilter::kCommand:
            rip_command_ += c;
            if (c == '\n') {
                EndRipCommand();
                rip_filter_ = RipFilter::kText;
                line_start_ = true;
            }
            continue;
        case RipFilter::kEscape:
            if (text_window_) text += c;
            rip_filter_ = c == '[' ? RipFilter::kCsi : RipFilter::kText;
            continue;
        case RipFilter::kCsi:
            if (text_window_) text += c;
            if (c >= 0x40 && c <= 0x7e) {
                rip_filter_ = RipFilter::kText;
                // After a cursor move a command line may begin.
                if (c == 'f' || c == 'H') line_start_ = true;
            }
            continue;
        case RipFilter::kText: break;
        }
        if (c == '!' && line_start_) {
            rip_filter_ = RipFilter::kBang;
            rip_command_ = "!";
            continue;
        }
        if (c == '\x1b') {
            rip_filter_ = RipFilter::kEscape;
            if (text_window_) text += c;
            continue;
        }
        line_start_ = c == '\r' || c == '\n';
        if (text_window_) text += c;
    }
    caller_term_.screen.FeedStream(text);
}

// The text window commands of a command line: (0,0)-(0,0) switches text
// off, any other window on.
void DoorProcess::EndRipCommand() {
    for (size_t at = rip_command_.find("|w"); at != std::string::npos; at = rip_command_.find("|w", at + 2))
        text_window_ = rip_command_.compare(at + 2, 10, "0000000000") != 0;
    rip_command_.clear();
}

void DoorProcess::StartReceiver() {
    // The receiver of the batch before may not have been reaped yet: this
    // one starts on a later pass, once it has.
    if (receiver_fd_ >= 0) return;
    receiver_wanted_ = false;
    // A socket, not a terminal line: a receiver that empties its line's
    // buffers as it ends (lrzsz does) would throw its last acknowledgement
    // away before anyone read it, where a modem would have sent it.
    int pair[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) < 0) return;
    std::vector<std::string> args = options_.rip.receiver;
    std::vector<char*> argv = CStrings(args);
    const char* dir = options_.rip.receiver_dir.empty() ? nullptr : options_.rip.receiver_dir.c_str();
    receiver_pid_ = fork();
    if (receiver_pid_ == 0) {
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        setsid();
        const int quiet = open("/dev/null", O_WRONLY);
        if (dup2(pair[1], 0) < 0 || dup2(pair[1], 1) < 0 || (quiet >= 0 && dup2(quiet, 2) < 0)) _exit(126);
        if (dir != nullptr && chdir(dir) < 0) _exit(126);
        close_range(3, ~0U, CLOSE_RANGE_CLOEXEC);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    close(pair[1]);
    if (receiver_pid_ < 0) {
        close(pair[0]);
        return;
    }
    receiver_fd_ = pair[0];
    fcntl(receiver_fd_, F_SETFL, fcntl(receiver_fd_, F_GETFL) | O_NONBLOCK);
}

void DoorProcess::ServeReceiver() {
    if (receiver_fd_ < 0) return;
    // Bytes for a receiver still to start are not the ending one's.
    while (!receiver_wanted_ && !to_receiver_.empty()) {
        const ssize_t n =
            send(receiver_fd_, to_receiver_.data(), to_receiver_.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
        if (n <= 0) break;
        to_receiver_.erase(0, static_cast<size_t>(n));
    }
    int status = 0;
    const bool ended = waitpid(receiver_pid_, &status, WNOHANG) == receiver_pid_;
    char buf[4096];
    for (ssize_t n; (n = recv(receiver_fd_, buf, sizeof buf, MSG_DONTWAIT)) > 0;)
        to_caller_.append(buf, static_cast<size_t>(n));
    if (!ended) return;
    close(receiver_fd_);
    receiver_fd_ = -1;
    receiver_pid_ = -1;
    if (!receiver_wanted_) {
        relay_to_receiver_ = false;
        to_receiver_.clear();
    }
    {
        std::lock_guard lock(mutex_);
        ++caller_term_.transfers;
        caller_term_.transfer_exits.push_back(WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    }
    changed_.notify_all();
}

void DoorProcess::FlushToCaller() {
    if (to_caller_.empty()) return;
    // As with the query's answer: a test in the middle of a write keeps the
    // lock, and the bytes wait for a later pass.
    std::unique_lock write_lock(write_mutex_, std::try_to_lock);
    if (!write_lock.owns_lock()) return;
    int fd;
    {
        std::lock_guard lock(io_mutex_);
        fd = caller_pty_ ? caller_pty_->MasterFd() : caller_socket_;
    }
    WriteAll(fd, to_caller_, std::chrono::seconds(2));
    to_caller_.clear();
}

void DoorProcess::StopReceiver() {
    if (receiver_pid_ <= 0) return;
    kill(-receiver_pid_, SIGKILL);
    kill(receiver_pid_, SIGKILL);
    int status = 0;
    waitpid(receiver_pid_, &status, 0);
    receiver_pid_ = -1;
    if (receiver_fd_ >= 0) close(receiver_fd_);
    receiver_fd_ = -1;
}

void DoorProcess::AnswerTelnet() {
    std::string answers;
    {
        std::lock_guard lock(mutex_);
        if (telnet_answers_.empty()) return;
        answers = telnet_answers_;
    }
    std::unique_lock write_lock(write_mutex_, std::try_to_lock);
    if (!write_lock.owns_lock()) return;
    int fd;
    {
        std::lock_guard lock(io_mutex_);
        fd = caller_socket_;
    }
    if (fd >= 0) WriteAll(fd, answers, std::chrono::seconds(2));
    std::lock_guard lock(mutex_);
    telnet_answers_.erase(0, answers.size());
}

std::vector<std::string> DoorProcess::TelnetCommands() const {
    std::lock_guard lock(mutex_);
    return telnet_.Commands();
}

bool DoorProcess::WaitFor(const Predicate& predicate, milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    std::unique_lock lock(mutex_);
    while (!predicate(caller_term_, console_term_)) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        changed_.wait_for(lock, kPollStep);
    }
    return true;
}

bool DoorProcess::WaitText(Side side, std::string_view text, milliseconds timeout) {
    return WaitFor(
        [&](const Terminal& caller, const Terminal& console) {
            return (side == Side::kCaller ? caller : console).screen.Contains(text);
        },
        timeout);
}

bool DoorProcess::WaitBytes(Side side, std::string_view bytes, milliseconds timeout) {
    return WaitFor(
        [&](const Terminal& caller, const Terminal& console) {
            return (side == Side::kCaller ? caller : console).bytes.find(bytes) != std::string::npos;
        },
        timeout);
}

ScreenCell DoorProcess::Cell(Side side, int col, int row) const {
    std::lock_guard lock(mutex_);
    return TerminalOf(side).screen.Cell(col, row);
}

std::string DoorProcess::RowText(Side side, int row) const {
    std::lock_guard lock(mutex_);
    return TerminalOf(side).screen.RowText(row);
}

std::optional<ScreenPos> DoorProcess::Find(Side side, std::string_view text) const {
    std::lock_guard lock(mutex_);
    return TerminalOf(side).screen.Find(text);
}

ScreenPos DoorProcess::Cursor(Side side) const {
    std::lock_guard lock(mutex_);
    return TerminalOf(side).screen.Cursor();
}

std::string DoorProcess::ScreenText(Side side) const {
    std::lock_guard lock(mutex_);
    return TerminalOf(side).screen.Text();
}

std::string DoorProcess::Bytes(Side side) const {
    std::lock_guard lock(mutex_);
    return TerminalOf(side).bytes;
}

std::string DoorProcess::Replies(Side side) const {
    std::lock_guard lock(mutex_);
    return side == Side::kCaller ? answered_ : console_term_.screen.Replies();
}

size_t DoorProcess::Mark(Side side) const {
    std::lock_guard lock(mutex_);
    return TerminalOf(side).bytes.size();
}

std::string DoorProcess::BytesSince(Side side, size_t mark) const {
    std::lock_guard lock(mutex_);
    const std::string& bytes = TerminalOf(side).bytes;
    return mark < bytes.size() ? bytes.substr(mark) : std::string();
}

std::vector<FileQuestion> DoorProcess::Questions() const {
    std::lock_guard lock(mutex_);
    return caller_term_.questions;
}

int DoorProcess::RipQueries() const {
    std::lock_guard lock(mutex_);
    return rip_queries_;
}

std::string DoorProcess::Dump() const {
    std::lock_guard lock(mutex_);
    std::string out = options_.program + ": " + (exit_ ? Describe(*exit_) : "running") + "\n";
    for (Side side : {Side::kCaller, Side::kConsole}) {
        const Terminal& term = TerminalOf(side);
        const ScreenPos cursor = term.screen.Cursor();
        out += side == Side::kCaller ? "--- caller screen" : "--- console screen";
        out += " (cursor " + std::to_string(cursor.col) + "," + std::to_string(cursor.row) + ", " +
               std::to_string(term.bytes.size()) + " bytes" + (term.ended ? ", ended" : "") + ")\n";
        for (int row = 1; row <= term.screen.Rows(); ++row) {
            std::string line = term.screen.RowText(row);
            while (!line.empty() && line.back() == ' ') line.pop_back();
            out += (row < 10 ? " " : "") + std::to_string(row) + "|" + line + "\n";
        }
        out += "last bytes: " + Tail(term.bytes, 400) + "\n";
    }
    return out;
}

}  // namespace support
