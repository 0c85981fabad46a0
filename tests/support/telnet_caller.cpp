#include "tests/support/telnet_caller.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include "tests/support/loopback.h"
#include "tests/support/pty.h"

namespace support {

TelnetCaller::TelnetCaller(int port) : screen_(80, 25) {
    fd_ = ConnectLoopback(port);
    if (fd_ < 0) return;
    fcntl(fd_, F_SETFL, fcntl(fd_, F_GETFL) | O_NONBLOCK);
    if (pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0) return;
    pump_ = std::thread([this] { Pump(); });
}

TelnetCaller::~TelnetCaller() {
    stop_ = true;
    if (wake_[1] >= 0) [[maybe_unused]]
        ssize_t n = write(wake_[1], "x", 1);
    if (pump_.joinable()) pump_.join();
    if (fd_ >= 0) close(fd_);
    for (int fd : wake_)
        if (fd >= 0) close(fd);
}

bool TelnetCaller::Send(std::string_view bytes) {
    std::lock_guard lock(write_mutex_);
    return fd_ >= 0 && WriteAll(fd_, bytes, kWaitDefault);
}

void TelnetCaller::HangUp() {
    std::lock_guard lock(write_mutex_);
    if (fd_ >= 0) shutdown(fd_, SHUT_RDWR);
}

void TelnetCaller::Pump() {
    while (!stop_) {
        pollfd fds[2] = {{wake_[0], POLLIN, 0}, {fd_, POLLIN, 0}};
        if (poll(fds, closed_ ? 1 : 2, 50) < 0 && errno != EINTR) break;
        if (closed_ || !(fds[1].revents & (POLLIN | POLLHUP | POLLERR))) continue;
        char buf[4096];
        const ssize_t n = recv(fd_, buf, sizeof buf, MSG_DONTWAIT);
        if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
        std::string answers;
        {
            std::lock_guard lock(mutex_);
            if (n <= 0) {
                closed_ = true;
            } else {
                const std::string_view raw(buf, static_cast<size_t>(n));
                bytes_ += raw;
                const std::string data = decoder_.Feed(raw);
                data_ += data;
                screen_.FeedCp437(data);
                answers = decoder_.TakeAnswers();
                size_t at;
                while ((at = data_.find("\x1b[!", ripScan_)) != std::string::npos) {
                    answers += "ANSI-TERM-OK!!";
                    ripScan_ = at + 3;
                }
                if (data_.size() > 2) ripScan_ = std::max(ripScan_, data_.size() - 2);
                // The terminal's own answers (the cursor position report) come after.
                answers += screen_.TakeReplies();
            }
        }
        changed_.notify_all();
        if (!answers.empty()) Send(answers);
    }
}

bool TelnetCaller::WaitText(std::string_view text, milliseconds timeout) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return screen_.Contains(text); });
}

bool TelnetCaller::WaitClosed(milliseconds timeout) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return closed_; });
}

std::string TelnetCaller::ScreenText() const {
    std::lock_guard lock(mutex_);
    return screen_.Text();
}

std::string TelnetCaller::Bytes() const {
    std::lock_guard lock(mutex_);
    return bytes_;
}

std::string TelnetCaller::Data() const {
    std::lock_guard lock(mutex_);
    return data_;
}

std::string TelnetCaller::Dump() const {
    std::lock_guard lock(mutex_);
    return "--- telnet caller screen" + std::string(closed_ ? " (closed)" : "") + "\n" + screen_.Text() +
           "\nlast bytes: " + Escaped(bytes_.size() > 400 ? bytes_.substr(bytes_.size() - 400) : bytes_) +
           "\n";
}

}  // namespace support
