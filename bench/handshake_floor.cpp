#include "bench/handshake_floor.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <optional>
#include <thread>

#include "platform/ascii.h"
#include "platform/event_wait.h"
#include "platform/kept_open_file.h"
#include "platform/room_file.h"
#include "tests/support/pty.h"

namespace bench {

namespace {

using Clock = std::chrono::steady_clock;

constexpr char kEmpty = '\xff';
// What a node's change watch asks for (platform/event_wait.cpp): on the
// chat directory, and on each mailbox it keeps open.
constexpr uint32_t kDirectoryMask = IN_MOVED_TO | IN_DELETE | IN_CLOSE_WRITE | IN_DELETE_SELF;
constexpr uint32_t kKeptFileMask = IN_MODIFY | IN_ATTRIB | IN_MOVE_SELF | IN_DELETE_SELF;

// A watch on the chat directory and its mailbox with the door's masks, so
// a floor pays for the change events as a node does.
class DoorWatch {
public:
    DoorWatch(const std::string& dir, const std::string& mailbox)
        : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        if (fd_ < 0) return;
        inotify_add_watch(fd_, dir.c_str(), kDirectoryMask);
        inotify_add_watch(fd_, mailbox.c_str(), kKeptFileMask);
    }
    ~DoorWatch() {
        if (fd_ >= 0) close(fd_);
    }
    DoorWatch(const DoorWatch&) = delete;
    DoorWatch& operator=(const DoorWatch&) = delete;
    // Reads what is queued, in one read as a node does.
    void Drain() const {
        alignas(inotify_event) char buf[16384];
        if (fd_ >= 0) (void)!read(fd_, buf, sizeof buf);
    }
    // Sleeps until a change comes (or the bound), then reads it.
    void Await(int boundMs) const {
        pollfd p{fd_, POLLIN, 0};
        if (poll(&p, 1, boundMs) > 0) Drain();
    }

private:
    int fd_;
};

// Runs handshakes of alternating characters until the span has passed;
// between batches the change events are taken as drain() takes them.
template <class Handshake, class Drain>
FloorRun RunFor(std::chrono::milliseconds span, Handshake handshake, Drain drain) {
    FloorRun run;
    long long done = 0;
    const auto start = Clock::now();
    auto now = start;
    while (now - start < span) {
        // A batch between clock reads keeps the clock out of the figure.
        for (int i = 0; i < 64; ++i, ++done)
            if (!handshake(static_cast<char>('a' + done % 26))) ++run.wrong;
        drain();
        now = Clock::now();
    }
    run.charsPerSecond = static_cast<double>(done) / std::chrono::duration<double>(now - start).count();
    return run;
}

// A node's look into a mailbox: the whole file read, one character taken.
int PlatformPeek(const std::string& dir, const std::string& leaf) {
    std::optional<std::string> bytes = platform::KeptOpenRead(dir, leaf, 4096);
    return bytes && bytes->size() == 1 ? static_cast<uint8_t>((*bytes)[0]) : -1;
}

// The mailbox as a node keeps it open: opened once without following a
// link or blocking, checked to be a regular file of its own.
class BareMailbox {
public:
    explicit BareMailbox(const std::string& path)
        : fd_(open(path.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)) {
        struct stat st;
        if (fd_ >= 0 && (fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink != 1)) {
            close(fd_);
            fd_ = -1;
        }
    }
    ~BareMailbox() {
        if (fd_ >= 0) close(fd_);
    }
    BareMailbox(const BareMailbox&) = delete;
    BareMailbox& operator=(const BareMailbox&) = delete;
    int Peek() const {
        char buf[4096];
        return fd_ >= 0 && pread(fd_, buf, sizeof buf, 0) == 1 ? static_cast<uint8_t>(buf[0]) : -1;
    }
    bool Put(char c) const { return fd_ >= 0 && pwrite(fd_, &c, 1, 0) == 1; }

private:
    int fd_;
};

// Writes the empty mark as a new file, as the receiver makes a mailbox.
void MakeEmptyMailbox(const std::string& path) {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) return;
    (void)!write(fd, &kEmpty, 1);
    close(fd);
}

}  // namespace

FloorRun PlatformHandshakes(const std::string& dir, std::chrono::milliseconds span) {
    // The door reads its control file's lines in upper case, so it names the
    // chat directory so, and asks for its mailboxes as "FNodc<from>.<to>".
    const std::string doorDir = platform::AsciiUpper(dir) + "/", leaf = "FNodc1.2";
    platform::RoomWrite(doorDir, leaf, std::string(1, kEmpty));
    // The door's own watch, which also lets its mailboxes be kept open.
    platform::EventSetCallerFd(-1);
    platform::EventWatchDirectory(doorDir);
    platform::EventCollectChanges();
    FloorRun run = RunFor(
        span,
        [&](char c) {
            bool ok = PlatformPeek(doorDir, leaf) == static_cast<uint8_t>(kEmpty);
            ok = platform::KeptOpenWrite(doorDir, leaf, std::string(1, c)) && ok;
            ok = PlatformPeek(doorDir, leaf) == static_cast<uint8_t>(c) && ok;
            return platform::KeptOpenWrite(doorDir, leaf, std::string(1, kEmpty)) && ok;
        },
        [] { platform::EventCollectChanges(); });
    platform::EventWatchDirectory("");
    return run;
}

FloorRun BareHandshakes(const std::string& dir, std::chrono::milliseconds span) {
    const std::string path = dir + "/FNODC1.2";
    MakeEmptyMailbox(path);
    DoorWatch watch(dir, path);
    BareMailbox box(path);
    return RunFor(
        span,
        [&](char c) {
            bool ok = box.Peek() == static_cast<uint8_t>(kEmpty);
            ok = box.Put(c) && ok;
            ok = box.Peek() == static_cast<uint8_t>(c) && ok;
            return box.Put(kEmpty) && ok;
        },
        [&] { watch.Drain(); });
}

FloorRun TwoNodeHandshakes(const std::string& dir, std::chrono::milliseconds span) {
    const std::string path = dir + "/FNODC1.2";
    MakeEmptyMailbox(path);
    std::atomic<bool> stop{false};
    std::atomic<long long> wrong{0};
    // Each end waits for the other's change as a node does: it keeps
    // looking for a moment (a node's awake window, 200 us) and then sleeps
    // on its own watch until the next change.
    auto awaitByte = [&stop](const DoorWatch& watch, const BareMailbox& box, auto wanted) {
        for (;;) {
            const auto awake = Clock::now() + std::chrono::microseconds(200);
            do {
                const int b = box.Peek();
                if (wanted(b) || stop) return b;
            } while (Clock::now() < awake);
            watch.Await(50);
        }
    };
    long long sent = 0;
    std::thread receiver([&] {
        DoorWatch watch(dir, path);
        BareMailbox box(path);
        for (long long i = 0; !stop; ++i) {
            const int b = awaitByte(watch, box, [](int v) { return v >= 0 && v != 0xff; });
            if (stop) break;
            if (b != 'a' + i % 26) ++wrong;
            box.Put(kEmpty);
        }
    });
    DoorWatch watch(dir, path);
    BareMailbox box(path);
    const auto start = Clock::now();
    auto now = start;
    while (now - start < span) {
        for (int i = 0; i < 64; ++i, ++sent) {
            awaitByte(watch, box, [](int v) { return v == 0xff; });
            box.Put(static_cast<char>('a' + sent % 26));
        }
        now = Clock::now();
    }
    // The last character is taken before the figure counts it.
    awaitByte(watch, box, [](int v) { return v == 0xff; });
    now = Clock::now();
    stop = true;
    receiver.join();
    FloorRun run;
    run.wrong = wrong;
    run.charsPerSecond = static_cast<double>(sent) / std::chrono::duration<double>(now - start).count();
    return run;
}

std::vector<double> PtyPathLatencies(int keys, std::mt19937& random) {
    std::uniform_int_distribution<long long> gapUs(kTypingGapMin.count(), kTypingGapMax.count());
    support::Pty from, to;
    std::atomic<bool> stop{false};
    std::thread copier([&] {
        char buf[256];
        while (!stop) {
            pollfd p{from.SlaveFd(), POLLIN, 0};
            if (poll(&p, 1, 50) <= 0) continue;
            const ssize_t n = read(from.SlaveFd(), buf, sizeof buf);
            if (n > 0)
                support::WriteAll(to.SlaveFd(), std::string_view(buf, static_cast<size_t>(n)),
                                  std::chrono::seconds(2));
        }
    });
    std::vector<double> latencies;
    char buf[256];
    for (int i = 0; i < keys; ++i) {
        const char key = static_cast<char>('a' + i % 26);
        const auto sent = Clock::now();
        if (!support::WriteAll(from.MasterFd(), std::string_view(&key, 1), std::chrono::seconds(2))) break;
        pollfd p{to.MasterFd(), POLLIN, 0};
        if (poll(&p, 1, 2000) <= 0) break;
        const auto arrived = Clock::now();
        if (read(to.MasterFd(), buf, sizeof buf) <= 0) break;
        latencies.push_back(std::chrono::duration<double, std::milli>(arrived - sent).count());
        std::this_thread::sleep_for(std::chrono::microseconds(gapUs(random)));
    }
    stop = true;
    copier.join();
    return latencies;
}

}  // namespace bench
