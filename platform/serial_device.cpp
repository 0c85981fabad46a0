#include "platform/serial_device.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

#include "platform/clock.h"
#include "platform/event_wait.h"
#include "platform/peer_stall.h"

namespace platform {

struct SerialSaved {
    int fd = -1;
    termios tio{};
};

namespace {

constexpr int64_t kCarrierFreshMs = 2;
// What one write to blocking output holds at most: a line that says it can
// take more has room for at least this much (a terminal wakes writers once
// fewer than 256 bytes wait).
constexpr size_t kBlockingWrite = 256;

bool Blocks(int fd) {
    int flags = ::fcntl(fd, F_GETFL);
    return flags >= 0 && (flags & O_NONBLOCK) == 0;
}

// The line speed nearest to the rate (the faster of two as near).
speed_t SpeedFor(uint32_t rate) {
    struct Entry {
        uint32_t rate;
        speed_t speed;
    };
    static constexpr Entry table[] = {{300, B300},     {600, B600},     {1200, B1200},    {1800, B1800},
                                      {2400, B2400},   {4800, B4800},   {9600, B9600},    {19200, B19200},
                                      {38400, B38400}, {57600, B57600}, {115200, B115200}};
    const Entry* best = &table[0];
    auto distance = [rate](uint32_t r) { return r > rate ? r - rate : rate - r; };
    for (const Entry& e : table)
        if (distance(e.rate) <= distance(best->rate)) best = &e;
    return best->speed;
}

void MakeRaw(SerialDevice& d, int fd) {
    termios tio{};
    if (::tcgetattr(fd, &tio) != 0) return;
    if (!d.saved) {
        d.saved = std::make_shared<SerialSaved>();
        d.saved->fd = fd;
        d.saved->tio = tio;
    }
    ::cfmakeraw(&tio);
    tio.c_cflag &= static_cast<tcflag_t>(~(CSIZE | PARENB | CSTOPB));
    tio.c_cflag |= CS8 | CREAD;
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    // TCSANOW: input the caller already sent is kept.
    ::tcsetattr(fd, TCSANOW, &tio);
}

bool Readable(int fd, int timeoutMs, bool& hangUp) {
    pollfd p{fd, POLLIN, 0};
    hangUp = false;
    int n = ::poll(&p, 1, timeoutMs);
    if (n <= 0) return false;
    if (p.revents & (POLLERR | POLLNVAL)) hangUp = true;
    if (p.revents & POLLHUP) hangUp = true;
    return (p.revents & POLLIN) != 0;
}

// Reads what is waiting into the receive buffer.
void Fill(SerialDevice& d) {
    if (d.ended || d.inFd < 0) return;
    if (d.rxPos >= d.rx.size()) {
        d.rx.clear();
        d.rxPos = 0;
    }
    if (d.rx.size() - d.rxPos >= 2048) return;
    // The pass's look found nothing a moment ago.
    if (EventInputQuiet(d.inFd)) return;
    bool hangUp = false;
    bool readable = Readable(d.inFd, 0, hangUp);
    if (!readable) {
        if (hangUp) d.ended = true;
        return;
    }
    char buf[2048];
    ssize_t n = ::read(d.inFd, buf, sizeof buf);
    if (n > 0) {
        d.rx.append(buf, static_cast<size_t>(n));
    } else if (n == 0 || (errno != EAGAIN && errno != EINTR && errno != EWOULDBLOCK)) {
        d.ended = true;
    }
}

}  // namespace

bool SerialOpenDevice(SerialDevice& d, const std::string& path) {
    d = SerialDevice{};
    int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    d.inFd = d.outFd = fd;
    d.ownsFd = true;
    d.isTty = ::isatty(fd) != 0;
    int bits = 0;
    d.hasModemLines = d.isTty && ::ioctl(fd, TIOCMGET, &bits) == 0;
    if (d.isTty) {
        MakeRaw(d, fd);
        termios tio{};
        if (::tcgetattr(fd, &tio) == 0) {
            if (d.hasModemLines) {
                tio.c_cflag &= static_cast<tcflag_t>(~CLOCAL);
                tio.c_cflag |= CRTSCTS | HUPCL;
            }
            ::tcsetattr(fd, TCSANOW, &tio);
        }
        if (d.hasModemLines) {
            int lines = TIOCM_DTR | TIOCM_RTS;
            ::ioctl(fd, TIOCMBIS, &lines);
        }
    }
    return true;
}

bool SerialAttachStdio(SerialDevice& d, bool makeRaw) {
    d = SerialDevice{};
    if (::fcntl(0, F_GETFL) < 0 || ::fcntl(1, F_GETFL) < 0) return false;
    d.inFd = 0;
    d.outFd = 1;
    d.outBlocks = Blocks(1);
    d.isTty = ::isatty(0) != 0;
    if (makeRaw && d.isTty) MakeRaw(d, 0);
    return true;
}

bool SerialHandleUsable(int fd) { return fd >= 0 && ::isatty(fd) != 0; }

bool SerialAttachHandle(SerialDevice& d, int fd) {
    d = SerialDevice{};
    if (fd < 0 || ::fcntl(fd, F_GETFL) < 0) return false;
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    d.inFd = d.outFd = fd;
    d.outBlocks = Blocks(fd);
    d.isTty = ::isatty(fd) != 0;
    int bits = 0;
    d.hasModemLines = d.isTty && ::ioctl(fd, TIOCMGET, &bits) == 0;
    if (d.isTty) MakeRaw(d, fd);
    return true;
}

void SerialSetRate(SerialDevice& d, uint32_t rate, bool purge) {
    if (!d.isTty) return;
    termios tio{};
    if (::tcgetattr(d.inFd, &tio) != 0) return;
    speed_t s = SpeedFor(rate < 300 ? 300 : (rate > 115200 ? 115200 : rate));
    ::cfsetispeed(&tio, s);
    ::cfsetospeed(&tio, s);
    ::tcsetattr(d.inFd, TCSANOW, &tio);
    if (!purge) return;
    ::tcflush(d.inFd, TCIOFLUSH);
    d.rx.clear();
    d.rxPos = 0;
}

bool SerialWriteBytes(SerialDevice& d, std::string_view bytes) {
    if (d.outFd < 0) return true;
    int64_t takenMs = MonotonicMs();  // when the line last took something
    while (!bytes.empty()) {
        size_t size = bytes.size();
        ssize_t n = -1;
        errno = EAGAIN;
        if (d.outBlocks) {
            pollfd ready{d.outFd, POLLOUT, 0};
            if (::poll(&ready, 1, 0) > 0 && (ready.revents & POLLOUT))
                n = ::write(d.outFd, bytes.data(), size < kBlockingWrite ? size : kBlockingWrite);
            else if (ready.revents & (POLLERR | POLLHUP | POLLNVAL))
                errno = EIO;
        } else {
            n = ::write(d.outFd, bytes.data(), size);
        }
        if (n > 0) {
            bytes.remove_prefix(static_cast<size_t>(n));
            takenMs = MonotonicMs();
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd p{d.outFd, POLLOUT, 0};
            ::poll(&p, 1, 50);
            if (!SerialCarrier(d)) return false;
            // A line that takes nothing at all (the other end stopped
            // reading, flow control held for good) is a caller gone.
            if (MonotonicMs() - takenMs >= PeerStallLimitMs()) {
                d.ended = true;
                return false;
            }
            continue;
        }
        d.ended = true;
        return false;
    }
    return true;
}

bool SerialByteWaiting(SerialDevice& d) {
    if (d.rxPos < d.rx.size()) return true;
    Fill(d);
    return d.rxPos < d.rx.size();
}

uint8_t SerialReadByte(SerialDevice& d) {
    if (!SerialByteWaiting(d)) return 0;
    return static_cast<uint8_t>(d.rx[d.rxPos++]);
}

bool SerialCarrier(SerialDevice& d) {
    if (d.inFd < 0) return false;
    if (d.hasModemLines) {
        int bits = 0;
        if (::ioctl(d.inFd, TIOCMGET, &bits) == 0) return (bits & TIOCM_CAR) != 0;
    }
    if (d.ended) return false;
    // Asked before every piece of output: a line seen open a moment ago is
    // taken as open still (a hang-up also wakes the event wait at once).
    const int64_t now = MonotonicMs();
    if (now - d.carrierSeenMs < kCarrierFreshMs) return true;
    // The pass's look found neither input nor a hang-up a moment ago.
    if (EventInputQuiet(d.inFd)) {
        d.carrierSeenMs = now;
        return true;
    }
    bool hangUp = false;
    bool readable = Readable(d.inFd, 0, hangUp);
    if (readable)
        Fill(d);
    else if (hangUp)
        d.ended = true;
    if (!d.ended) d.carrierSeenMs = now;
    // Bytes received before the hang-up are still delivered first.
    return !d.ended || d.rxPos < d.rx.size();
}

void SerialDrain(SerialDevice& d, int timeoutMs) {
    if (!d.isTty || d.outFd < 0) return;
    int64_t until = MonotonicMs() + timeoutMs;
    while (MonotonicMs() < until) {
        int queued = 0;
        if (::ioctl(d.outFd, TIOCOUTQ, &queued) != 0 || queued <= 0) return;
        if (!SerialCarrier(d)) return;
        DelayMs(5);
    }
}

void SerialPurgeOutput(SerialDevice& d) {
    if (d.isTty && d.outFd >= 0) ::tcflush(d.outFd, TCOFLUSH);
}

void SerialPurgeInput(SerialDevice& d) {
    if (d.isTty && d.inFd >= 0) ::tcflush(d.inFd, TCIFLUSH);
    d.rx.clear();
    d.rxPos = 0;
}

void SerialClose(SerialDevice& d) {
    if (d.saved && d.saved->fd >= 0) ::tcsetattr(d.saved->fd, TCSANOW, &d.saved->tio);
    if (d.ownsFd && d.inFd >= 0) ::close(d.inFd);
    d = SerialDevice{};
}

CallerLine SerialLine(std::shared_ptr<SerialDevice> d) {
    CallerLine line;
    line.write = [d](std::string_view bytes) { return SerialWriteBytes(*d, bytes); };
    line.byteWaiting = [d] { return SerialByteWaiting(*d); };
    line.readByte = [d] { return SerialReadByte(*d); };
    line.carrier = [d] { return SerialCarrier(*d); };
    line.drain = [d](int timeoutMs) { SerialDrain(*d, timeoutMs); };
    line.purgeOutput = [d] { SerialPurgeOutput(*d); };
    line.setRate = [d](uint32_t rate, bool purge) { SerialSetRate(*d, rate, purge); };
    line.release = [d] { SerialClose(*d); };
    line.eventFd = [d] { return d->inFd; };
    return line;
}

}  // namespace platform
