#include "tests/support/pty.h"

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace support {

namespace {

[[noreturn]] void Fail(const char* what) {
    throw std::runtime_error(std::string(what) + ": " + std::strerror(errno));
}

void SetCloseOnExec(int fd) {
    const int flags = fcntl(fd, F_GETFD);
    if (flags < 0 || fcntl(fd, F_SETFD, flags | FD_CLOEXEC) < 0) Fail("fcntl F_SETFD");
}

}  // namespace

bool WriteAll(int fd, std::string_view bytes, std::chrono::milliseconds timeout) {
    if (fd < 0) return false;
    struct stat st {};
    const bool is_socket = fstat(fd, &st) == 0 && S_ISSOCK(st.st_mode);
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n =
            is_socket ? send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL | MSG_DONTWAIT)
                      : write(fd, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return false;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        pollfd p{fd, POLLOUT, 0};
        const int r = poll(&p, 1, static_cast<int>(std::min<long long>(left.count(), 100)));
        if (r < 0 && errno != EINTR) return false;
        if (r > 0 && (p.revents & (POLLERR | POLLNVAL))) return false;
    }
    return true;
}

Pty::Pty(int cols, int rows) {
    winsize size{};
    size.ws_col = static_cast<unsigned short>(cols);
    size.ws_row = static_cast<unsigned short>(rows);
    if (openpty(&master_, &slave_, nullptr, nullptr, &size) < 0) Fail("openpty");
    SetCloseOnExec(master_);
    SetCloseOnExec(slave_);
    const int flags = fcntl(master_, F_GETFL);
    if (flags < 0 || fcntl(master_, F_SETFL, flags | O_NONBLOCK) < 0) Fail("fcntl F_SETFL");

    // Raw before anyone can write: no echo, no line editing, no CR/LF changes.
    termios raw{};
    if (tcgetattr(slave_, &raw) < 0) Fail("tcgetattr");
    cfmakeraw(&raw);
    raw.c_cflag |= CREAD | CLOCAL;
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    if (tcsetattr(slave_, TCSANOW, &raw) < 0) Fail("tcsetattr");

    char name[PATH_MAX] = {};
    if (ttyname_r(slave_, name, sizeof name) != 0) Fail("ttyname_r");
    slave_name_ = name;
}

Pty::~Pty() {
    CloseSlave();
    Close();
}

bool Pty::Write(std::string_view bytes, std::chrono::milliseconds timeout) {
    return WriteAll(master_, bytes, timeout);
}

ReadStatus Pty::Read(std::string& out) {
    if (master_ < 0) return ReadStatus::kClosed;
    char buf[4096];
    bool any = false;
    for (;;) {
        const ssize_t n = read(master_, buf, sizeof buf);
        if (n > 0) {
            out.append(buf, static_cast<size_t>(n));
            any = true;
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (any) return ReadStatus::kData;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return ReadStatus::kEmpty;
        return ReadStatus::kNoSlave;  // EIO (or 0): every slave descriptor is closed
    }
}

void Pty::CloseSlave() {
    if (slave_ >= 0) close(slave_);
    slave_ = -1;
}

void Pty::Close() {
    if (master_ >= 0) close(master_);
    master_ = -1;
}

}  // namespace support
