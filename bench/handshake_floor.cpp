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
#include "platform/room_file.h"
#include "tests/support/pty.h"

namespace bench {

namespace {

using Clock = std::chrono::steady_clock;

constexpr char kEmpty = '\xff';

// The door's watch on its chat directory, so a floor pays for the change
// events as a node does; they are read and dropped between batches.
class DoorWatch {
public:
    explicit DoorWatch(const std::string& dir) : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        if (fd_ >= 0) inotify_add_watch(fd_, dir.c_str(), IN_MOVED_TO | IN_DELETE | IN_DELETE_SELF);
    }
    ~DoorWatch() {
        if (fd_ >= 0) close(fd_);
    }
    DoorWatch(const DoorWatch&) = delete;
    DoorWatch& operator=(const DoorWatch&) = delete;
    void Drain() const {
        alignas(inotify_event) char buf[4096];
        while (fd_ >= 0 && read(fd_, buf, sizeof buf) > 0) {
        }
    }

private:
    int fd_;
};

// Runs handshakes of alternating characters until the span has passed.
template <class Handshake>
FloorRun RunFor(const std::string& dir, std::chrono::milliseconds span, Handshake handshake) {
    DoorWatch watch(dir);
    FloorRun run;
    long long done = 0;
    const auto start = Clock::now();
    auto now = start;
    while (now - start < span) {
        // A batch between clock reads keeps the clock out of the figure.
        for (int i = 0; i < 64; ++i, ++done)
            if (!handshake(static_cast<char>('a' + done % 26))) ++run.wrong;
        watch.Drain();
        now = Clock::now();
    }
    run.charsPerSecond = static_cast<double>(done) / std::chrono::duration<double>(now - start).count();
    return run;
}

// A node's look into a mailbox: the whole file read, one character taken.
int PlatformPeek(const std::string& dir, const std::string& leaf) {
    std::optional<std::string> bytes = platform::RoomRead(dir, leaf, 1024);
    return bytes && bytes->size() == 1 ? static_cast<uint8_t>((*bytes)[0]) : -1;
}

int BarePeek(const char* path) {
    const int fd = open(path, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat st;
    char buf[1024];
    ssize_t n = -1;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink == 1 && st.st_size <= 1024)
        n = read(fd, buf, static_cast<size_t>(st.st_size));
    close(fd);
    return n == 1 ? static_cast<uint8_t>(buf[0]) : -1;
}

bool BareWrite(const std::string& path, const std::string& tempStem, long long& count, char c) {
    const std::string temp = tempStem + std::to_string(count++);
    const int fd = open(temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    bool ok = write(fd, &c, 1) == 1;
    ok = close(fd) == 0 && ok;
    return ok && rename(temp.c_str(), path.c_str()) == 0;
}

}  // namespace

FloorRun PlatformHandshakes(const std::string& dir, std::chrono::milliseconds span) {
    // The door reads its control file's lines in upper case, so it names the
    // chat directory so, and asks for its mailboxes as "FNodc<from>.<to>".
    const std::string doorDir = platform::AsciiUpper(dir) + "/", leaf = "FNodc1.2";
    platform::RoomWrite(doorDir, leaf, std::string(1, kEmpty));
    return RunFor(dir, span, [&](char c) {
        bool ok = PlatformPeek(doorDir, leaf) == static_cast<uint8_t>(kEmpty);
        ok = platform::RoomWrite(doorDir, leaf, std::string(1, c)) && ok;
        ok = PlatformPeek(doorDir, leaf) == static_cast<uint8_t>(c) && ok;
        return platform::RoomWrite(doorDir, leaf, std::string(1, kEmpty)) && ok;
    });
}

FloorRun BareHandshakes(const std::string& dir, std::chrono::milliseconds span) {
    const std::string path = dir + "/FNODC1.2";
    const std::string temp = dir + "/.FNODC1.2.bench";
    long long count = 0;
    BareWrite(path, temp, count, kEmpty);
    return RunFor(dir, span, [&](char c) {
        bool ok = BarePeek(path.c_str()) == static_cast<uint8_t>(kEmpty);
        ok = BareWrite(path, temp, count, c) && ok;
        ok = BarePeek(path.c_str()) == static_cast<uint8_t>(c) && ok;
        return BareWrite(path, temp, count, kEmpty) && ok;
    });
}

std::vector<double> PtyPathLatencies(int keys, std::chrono::milliseconds gap) {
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
        std::this_thread::sleep_for(gap);
    }
    stop = true;
    copier.join();
    return latencies;
}

}  // namespace bench
