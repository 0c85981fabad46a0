// libtelnet reports through one event callback: data for the door goes to
// rx (with the NVT end-of-line pairs folded), bytes for the socket go to tx,
// and the options the peer agreed to are noted. Sends never happen inside
// the callback, so reading (which may answer a negotiation) and writing
// (which may wait for the socket) never run inside each other.
#include "platform/telnet_socket.h"

#include <fcntl.h>
#include <libtelnet.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>

#include <cerrno>

#include "platform/clock.h"
#include "platform/telnet_client_facts.h"
#include "platform/event_wait.h"
#include "platform/peer_stall.h"

namespace platform {

namespace {

// What the door asks for and what it allows: it sends binary and echoes
// the caller's keys itself, wants binary from the caller and no go-aheads
// either way, and accepts (then ignores) a window-size report.
const telnet_telopt_t kOptions[] = {
    {TELNET_TELOPT_BINARY, TELNET_WILL, TELNET_DO},
    {TELNET_TELOPT_ECHO, TELNET_WILL, TELNET_DONT},
    {TELNET_TELOPT_SGA, TELNET_WILL, TELNET_DO},
    {TELNET_TELOPT_NAWS, TELNET_WONT, TELNET_DO},
    {-1, 0, 0},
};

constexpr int kWaitStepMs = 50;
constexpr size_t kReadChunk = 2048;

}  // namespace

struct TelnetState {
    telnet_t* tracker = nullptr;
    int fd = -1;
    std::string* rx = nullptr;  // where the callback puts data
    std::string* tx = nullptr;  // where the callback puts bytes to send
    bool binaryOut = false;     // the peer agreed to binary from the door
    bool afterCr = false;       // the last data byte was a CR
    bool askingClient = false;  // TelnetAskClient was called: the answers go to facts
    TelnetClientFacts facts;
    ~TelnetState() {
        if (tracker) telnet_free(tracker);
    }
};

namespace {

void OnEvent(telnet_t* tracker, telnet_event_t* ev, void* user) {
    auto* s = static_cast<TelnetState*>(user);
    if (s->askingClient) NoteClientFacts(tracker, *ev, s->facts);
    switch (ev->type) {
    case TELNET_EV_DATA:
        for (size_t i = 0; i < ev->data.size; ++i) {
            char c = ev->data.buffer[i];
            // CR NUL and CR LF are how a telnet line sends its Enter key.
            if (s->afterCr && (c == '\0' || c == '\n')) {
                s->afterCr = false;
                continue;
            }
            s->afterCr = c == '\r';
            s->rx->push_back(c);
        }
        break;
    case TELNET_EV_SEND: s->tx->append(ev->data.buffer, ev->data.size); break;
    case TELNET_EV_DO:
        if (ev->neg.telopt == TELNET_TELOPT_BINARY) s->binaryOut = true;
        break;
    case TELNET_EV_DONT:
        if (ev->neg.telopt == TELNET_TELOPT_BINARY) s->binaryOut = false;
        break;
    default:
        // Window sizes, other options and protocol warnings change nothing.
        break;
    }
}

bool IsStreamSocket(int fd) {
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISSOCK(st.st_mode)) return false;
    int type = 0;
    socklen_t len = sizeof type;
    if (::getsockopt(fd, SOL_SOCKET, SO_TYPE, &type, &len) != 0 || type != SOCK_STREAM) return false;
    sockaddr_storage peer{};
    socklen_t peerLen = sizeof peer;
    return ::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peerLen) == 0;
}

// Points the callback at this record's buffers (the record may have moved).
TelnetState& Bind(TelnetSocket& t) {
    t.state->rx = &t.rx;
    t.state->tx = &t.tx;
    return *t.state;
}

// The peer's side of the socket is gone: poll says so without reading.
bool PeerGone(int fd) {
    pollfd p{fd, POLLRDHUP, 0};
    if (::poll(&p, 1, 0) <= 0) return false;
    return (p.revents & (POLLRDHUP | POLLHUP | POLLERR | POLLNVAL)) != 0;
}

// Input is left unread while the peer leaves this much output untaken; the
// door's waits then wake when it takes some, not for its input.
void Hold(TelnetSocket& t, bool held) {
    if (held == t.held) return;
    t.held = held;
    EventCallerOutputHeld(held);
}

// Sends what tx holds; with waitMs > 0 waits up to that long for room.
// False once the socket has failed, the peer has gone, or it has taken
// nothing for PeerStallLimitMs.
bool SendPending(TelnetSocket& t, int waitMs) {
    int64_t until = MonotonicMs() + waitMs;
    size_t done = 0;
    bool ok = true;
    while (done < t.tx.size()) {
        ssize_t n = ::send(t.fd, t.tx.data() + done, t.tx.size() - done, MSG_DONTWAIT | MSG_NOSIGNAL);
        if (n > 0) {
            done += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (PeerGone(t.fd)) {
                ok = false;
                break;
            }
            if (waitMs <= 0 || MonotonicMs() >= until) break;
            pollfd p{t.fd, POLLOUT, 0};
            ::poll(&p, 1, kWaitStepMs);
            continue;
        }
        ok = false;
        break;
    }
    t.tx.erase(0, done);
    if (ok) {
        const int64_t now = MonotonicMs();
        if (t.tx.empty())
            t.stalledSinceMs = -1;
        else if (done > 0 || t.stalledSinceMs < 0)
            t.stalledSinceMs = now;
        else if (now - t.stalledSinceMs >= PeerStallLimitMs())
            ok = false;
    }
    if (!ok) {
        t.ended = true;
        t.tx.clear();
        t.stalledSinceMs = -1;
    }
    Hold(t, t.tx.size() >= kPeerOutputBound);
    return ok;
}

// Reads what the socket holds through the tracker.
void Fill(TelnetSocket& t) {
    if (t.ended || t.fd < 0) return;
    if (!t.tx.empty() && (!SendPending(t, 0) || t.held)) return;
    if (t.rxPos >= t.rx.size()) {
        t.rx.clear();
        t.rxPos = 0;
    }
    if (t.rx.size() - t.rxPos >= kReadChunk) return;
    // The pass's look found nothing a moment ago.
    if (EventInputQuiet(t.fd)) return;
    char buf[kReadChunk];
    ssize_t n;
    do {
        n = ::recv(t.fd, buf, sizeof buf, MSG_DONTWAIT);
    } while (n < 0 && errno == EINTR);
    if (n > 0) {
        telnet_recv(Bind(t).tracker, buf, static_cast<size_t>(n));
        // Answers to the peer's negotiation go out now, as far as they fit.
        SendPending(t, 0);
    } else if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) {
        t.ended = true;
    }
}

}  // namespace

bool TelnetHandleUsable(int fd) { return IsStreamSocket(fd); }

bool TelnetAttach(TelnetSocket& t, int fd) {
    if (!IsStreamSocket(fd)) return false;
    // The handle is the door's alone from here: no outside program inherits it.
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    if (t.state && t.state->fd == fd) {
        t.fd = fd;
        return true;
    }
    t = TelnetSocket{};
    t.fd = fd;
    t.state = std::make_shared<TelnetState>();
    t.state->fd = fd;
    t.state->tracker = telnet_init(kOptions, OnEvent, 0, t.state.get());
    if (!t.state->tracker) {
        t = TelnetSocket{};
        return false;
    }
    TelnetState& s = Bind(t);
    telnet_negotiate(s.tracker, TELNET_WILL, TELNET_TELOPT_BINARY);
    telnet_negotiate(s.tracker, TELNET_DO, TELNET_TELOPT_BINARY);
    telnet_negotiate(s.tracker, TELNET_WILL, TELNET_TELOPT_ECHO);
    telnet_negotiate(s.tracker, TELNET_WILL, TELNET_TELOPT_SGA);
    telnet_negotiate(s.tracker, TELNET_DO, TELNET_TELOPT_SGA);
    SendPending(t, kWaitStepMs);
    return true;
}

bool TelnetWriteBytes(TelnetSocket& t, std::string_view bytes) {
    if (t.fd < 0 || !t.state) return true;
    if (t.ended) return false;
    TelnetState& s = Bind(t);
    while (!bytes.empty()) {
        // Until the peer takes binary, a CR on its own is sent as CR NUL.
        size_t cr = s.binaryOut ? std::string_view::npos : bytes.find('\r');
        size_t take = cr == std::string_view::npos ? bytes.size() : cr + 1;
        telnet_send(s.tracker, bytes.data(), take);
        if (cr != std::string_view::npos) telnet_send(s.tracker, "", 1);
        bytes.remove_prefix(take);
    }
    for (;;) {
        if (!SendPending(t, kWaitStepMs)) return false;
        if (t.tx.empty()) return true;
    }
}

bool TelnetByteWaiting(TelnetSocket& t) {
    if (t.rxPos < t.rx.size()) return true;
    Fill(t);
    return t.rxPos < t.rx.size();
}

uint8_t TelnetReadByte(TelnetSocket& t) {
    if (!TelnetByteWaiting(t)) return 0;
    return static_cast<uint8_t>(t.rx[t.rxPos++]);
}

bool TelnetCarrier(TelnetSocket& t) {
    if (t.fd < 0) return false;
    // Output waiting is tried first: a peer that takes nothing ends here.
    if (!t.ended && !t.tx.empty()) SendPending(t, 0);
    // The pass's look found neither input nor a hang-up a moment ago.
    if (!t.ended && t.tx.empty() && EventInputQuiet(t.fd)) return true;
    if (!t.ended) {
        pollfd p{t.fd, POLLIN | POLLRDHUP, 0};
        if (::poll(&p, 1, 0) > 0) {
            // After the peer's close, reading gives what it sent before, then the end.
            if (p.revents & (POLLIN | POLLRDHUP)) Fill(t);
            if (p.revents & (POLLERR | POLLNVAL)) t.ended = true;
        }
    }
    return !t.ended || t.rxPos < t.rx.size();
}

void TelnetDrain(TelnetSocket& t, int timeoutMs) {
    if (t.fd < 0 || t.ended) return;
    int64_t until = MonotonicMs() + timeoutMs;
    SendPending(t, timeoutMs);
    while (!t.ended && MonotonicMs() < until) {
        int queued = 0;
        if (::ioctl(t.fd, TIOCOUTQ, &queued) != 0 || queued <= 0) return;
        if (PeerGone(t.fd)) return;
        DelayMs(5);
    }
}

void TelnetAskClient(TelnetSocket& t) {
    if (t.fd < 0 || !t.state) return;
    TelnetState& s = Bind(t);
    s.askingClient = true;
    AskClientFacts(s.tracker);
    SendPending(t, kWaitStepMs);
}

TelnetClientFacts TelnetClientReport(const TelnetSocket& t) {
    return t.state ? t.state->facts : TelnetClientFacts{};
}

void TelnetPurgeOutput(TelnetSocket& t) {
    t.tx.clear();
    t.stalledSinceMs = -1;
    Hold(t, false);
}

void TelnetPurgeInput(TelnetSocket& t) {
    t.rx.clear();
    t.rxPos = 0;
}

void TelnetRelease(TelnetSocket& t) {
    TelnetPurgeOutput(t);
    t.fd = -1;
}

CallerLine TelnetLine(std::shared_ptr<TelnetSocket> t) {
    CallerLine line;
    line.write = [t](std::string_view bytes) { return TelnetWriteBytes(*t, bytes); };
    line.byteWaiting = [t] { return TelnetByteWaiting(*t); };
    line.readByte = [t] { return TelnetReadByte(*t); };
    line.carrier = [t] { return TelnetCarrier(*t); };
    line.drain = [t](int timeoutMs) { TelnetDrain(*t, timeoutMs); };
    line.purgeOutput = [t] { TelnetPurgeOutput(*t); };
    line.setRate = [](uint32_t, bool) {};
    line.release = [t] { TelnetRelease(*t); };
    line.eventFd = [t] { return t->fd; };
    return line;
}

}  // namespace platform
