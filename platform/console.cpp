// The console is one record: the terminal's descriptors and saved modes,
// the key decoder with its queue of decoded key bytes, and the renderer's
// picture of what the terminal shows.
#include "platform/event_wait.h"
#include "platform/console.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/clock.h"
#include "platform/cp437.h"
#include "platform/key_decoder.h"
#include "platform/screen.h"
#include "platform/screen_render.h"
#include "platform/terminfo_keys.h"

namespace platform {

namespace {

constexpr int64_t kFrameMs = 30;

struct Console {
    ConsoleKind kind = ConsoleKind::None;
    bool open = false;  // opened and not yet restored
    bool callerOnStdio = false;
    int inFd = -1;
    int outFd = -1;
    bool ownsFd = false;  // a named terminal we opened ourselves
    bool outIsTerminal = false;
    bool inputEnded = false;  // end of file or error: no more keys
    bool outputFailed = false;
    bool modesSaved = false;
    bool alternateScreen = false;  // switched to the terminal's alternate screen
    bool mouseReporting = false;
    struct termios saved {};
    KeyDecoder decoder;
    std::string keys;      // decoded key bytes not yet read
    std::string injected;  // test keys, read before the terminal's
    RenderState render;
    int64_t lastFlushMs = 0;
    void (*failureHandler)() = nullptr;
};

// The keys of the terminal named by TERM, read once: TERM does not change
// while the program runs.
const std::vector<TerminalKey>& TerminalKeys() {
    static const std::vector<TerminalKey> keys = TerminfoKeys(std::getenv("TERM"));
    return keys;
}

Console& State() {
    static Console console;
    return console;
}

bool WriteAll(int fd, std::string_view data) {
    size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n > 0) {
            done += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            struct pollfd p {
                fd, POLLOUT, 0
            };
            if (::poll(&p, 1, -1) < 0 && errno != EINTR) return false;
            continue;
        }
        return false;
    }
    return true;
}

bool SameFile(int a, int b) {
    struct stat sa, sb;
    if (::fstat(a, &sa) != 0 || ::fstat(b, &sb) != 0) return false;
    if (S_ISCHR(sa.st_mode) && S_ISCHR(sb.st_mode)) return sa.st_rdev == sb.st_rdev;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

void MakeRaw(Console& c) {
    if (::tcgetattr(c.inFd, &c.saved) != 0) return;
    c.modesSaved = true;
    struct termios raw = c.saved;
    raw.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
    raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    // TCSANOW keeps keys the sysop typed ahead.
    ::tcsetattr(c.inFd, TCSANOW, &raw);
}

// Reads whatever the terminal has sent, without waiting, into the key queue.
void ReadInput(Console& c) {
    if (!c.open || c.inFd < 0 || c.inputEnded) return;
    // The pass's look found nothing a moment ago.
    if (EventInputQuiet(c.inFd)) return;
    for (;;) {
        struct pollfd p {
            c.inFd, POLLIN, 0
        };
        int ready = ::poll(&p, 1, 0);
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) {
            if (ready < 0) c.inputEnded = true;
            return;
        }
        if (p.revents & POLLNVAL) {
            c.inputEnded = true;
            return;
        }
        uint8_t buf[256];
        ssize_t n = ::read(c.inFd, buf, sizeof buf);
        if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) return;
        if (n <= 0) {
            c.inputEnded = true;
            return;
        }
        int64_t now = MonotonicMs();
        for (ssize_t i = 0; i < n; ++i) KeyDecoderFeed(c.decoder, buf[i], now, c.keys);
        if (static_cast<size_t>(n) < sizeof buf) return;
    }
}

void OutputFailed(Console& c) {
    // Off first, so that the handler's own clean-up finds no terminal to write to.
    c.outputFailed = true;
    ConsoleRestore();
    if (c.failureHandler) c.failureHandler();
}

}  // namespace

void ConsoleOpen(bool callerOnStdio) {
    Console& c = State();
    ConsoleRestore();
    c.callerOnStdio = callerOnStdio;
    c.decoder = KeyDecoder{};
    c.keys.clear();
    c.render = RenderState{};
    c.inputEnded = false;
    c.outputFailed = false;
    c.lastFlushMs = 0;
    if (!callerOnStdio) {
        if (::isatty(0)) {
            c.kind = ConsoleKind::StandardIo;
            c.inFd = 0;
            c.outFd = 1;
        }
    } else {
        const char* name = std::getenv("PARLOUR_CONSOLE");
        int fd = name && *name ? ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC) : -1;
        if (fd >= 0) {
            c.kind = ConsoleKind::NamedTerminal;
            c.inFd = c.outFd = fd;
            c.ownsFd = true;
        }
    }
    if (c.kind == ConsoleKind::None) return;
    c.decoder.terminal = TerminalKeys();
    c.open = true;
    c.outIsTerminal = ::isatty(c.outFd) != 0;
    MakeRaw(c);
    static bool restoreAtExit = false;
    if (!restoreAtExit) restoreAtExit = std::atexit(ConsoleRestore) == 0;
}

void ConsoleRestore() {
    Console& c = State();
    if (!c.open) return;
    c.open = false;
    if (!c.outputFailed) {
        std::string out;
        if (c.mouseReporting) out += "\x1b[?1006l\x1b[?1000l";
        if (c.render.valid && c.render.shown.cursorStyle != 0) out += "\x1b[0 q";
        if (c.render.valid) out += "\x1b[0m\x1b[?25h\x1b[?7h\x1b[25;1H\r\n";
        if (c.alternateScreen) out += "\x1b[?1049l";
        if (!out.empty()) WriteAll(c.outFd, out);
    }
    c.alternateScreen = false;
    c.mouseReporting = false;
    if (c.modesSaved) ::tcsetattr(c.inFd, TCSANOW, &c.saved);
    if (c.ownsFd) ::close(c.inFd);
    c.kind = ConsoleKind::None;
    c.inFd = c.outFd = -1;
    c.ownsFd = false;
    c.outIsTerminal = false;
    c.modesSaved = false;
    c.decoder = KeyDecoder{};
    c.keys.clear();
    c.render = RenderState{};
}

ConsoleKind ConsoleKindNow() { return State().kind; }

int ConsoleInputFd() {
    const Console& c = State();
    return c.open && !c.inputEnded ? c.inFd : -1;
}

bool ConsoleKeyPressed() {
    Console& c = State();
    if (!c.injected.empty()) return true;
    if (c.keys.empty()) ReadInput(c);
    // A lone ESC comes out once the terminal has stayed quiet long enough.
    KeyDecoderTick(c.decoder, MonotonicMs(), c.keys);
    return !c.keys.empty();
}

bool ConsoleKeyBuffered() {
    Console& c = State();
    if (!c.injected.empty()) return true;
    KeyDecoderTick(c.decoder, MonotonicMs(), c.keys);
    return !c.keys.empty();
}

uint8_t ConsoleReadKey() {
    Console& c = State();
    if (!ConsoleKeyPressed()) return 0;
    std::string& queue = c.injected.empty() ? c.keys : c.injected;
    uint8_t key = static_cast<uint8_t>(queue.front());
    queue.erase(0, 1);
    return key;
}

void ConsoleFlush() {
    Console& c = State();
    if (!c.open) return;
    c.lastFlushMs = MonotonicMs();
    std::string out = RenderDiff(c.render, LocalScreen());
    if (!out.empty() && !WriteAll(c.outFd, out)) OutputFailed(c);
}

void ConsoleFlushIfDue() {
    if (State().open && MonotonicMs() - State().lastFlushMs >= kFrameMs) ConsoleFlush();
}

bool ConsoleMonochrome() {
    const char* mono = std::getenv("PARLOUR_MONO");
    return mono && std::strcmp(mono, "1") == 0;
}

bool ConsoleEchoesMessages() {
    const Console& c = State();
    if (c.open && c.outIsTerminal) return false;       // the sysop reads it on the screen
    if (c.open && SameFile(2, c.outFd)) return false;  // standard error is the console itself
    // Standard error shared with the caller's connection: messages are the sysop's only.
    if (c.callerOnStdio && (SameFile(2, 0) || SameFile(2, 1))) return false;
    return true;
}

void ConsoleEchoMessage(const std::string& text) {
    if (!ConsoleEchoesMessages()) return;
    // A log reads UTF-8: the PC's line-drawing characters as their glyphs.
    std::string line = Cp437ToUtf8(text) + "\n";
    WriteAll(2, line);
}

void ConsoleSetFailureHandler(void (*handler)()) { State().failureHandler = handler; }

void ConsoleUseAlternateScreen() {
    Console& c = State();
    if (!c.open || c.alternateScreen || c.outputFailed) return;
    c.alternateScreen = true;
    // Whatever was drawn belongs to the other screen: draw everything anew.
    c.render = RenderState{};
    if (!WriteAll(c.outFd, "\x1b[?1049h")) OutputFailed(c);
}

void ConsoleRedrawAll() { State().render = RenderState{}; }

void ConsoleSetMouseReporting(bool on) {
    Console& c = State();
    if (!c.open || c.outputFailed || c.mouseReporting == on) return;
    c.mouseReporting = on;
    c.decoder.mouseReports = on;
    if (!WriteAll(c.outFd, on ? "\x1b[?1000h\x1b[?1006h" : "\x1b[?1006l\x1b[?1000l")) OutputFailed(c);
}

bool ConsoleReadMouse(MouseReport& report) {
    Console& c = State();
    if (c.decoder.mouse.empty()) ReadInput(c);
    if (c.decoder.mouse.empty()) return false;
    report = c.decoder.mouse.front();
    c.decoder.mouse.erase(c.decoder.mouse.begin());
    return true;
}

void ConsoleInjectKeys(std::string_view bytes) { State().injected.append(bytes); }

void ConsoleDiscardKeys() {
    State().injected.clear();
    State().keys.clear();
}

uint8_t ConsolePeekKey() {
    Console& c = State();
    if (!ConsoleKeyPressed()) return 0;
    const std::string& queue = c.injected.empty() ? c.keys : c.injected;
    return static_cast<uint8_t>(queue.front());
}

}  // namespace platform
