#include "bench/handshake_floor.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include "platform/ascii.h"
#include "platform/dos_file.h"
#include "platform/dos_name.h"
#include "platform/text_file.h"
#include "tests/support/pty.h"

namespace bench {

namespace {

using Clock = std::chrono::steady_clock;

constexpr char kEmpty = '\xff';

// Runs handshakes of alternating characters until the span has passed.
template <class Handshake>
FloorRun RunFor(std::chrono::milliseconds span, Handshake handshake) {
    FloorRun run;
    long long done = 0;
    const auto start = Clock::now();
    auto now = start;
    while (now - start < span) {
        // A batch between clock reads keeps the clock out of the figure.
        for (int i = 0; i < 64; ++i, ++done)
            if (!handshake(static_cast<char>('a' + done % 26))) ++run.wrong;
        now = Clock::now();
    }
    run.charsPerSecond = static_cast<double>(done) / std::chrono::duration<double>(now - start).count();
    return run;
}

// What a node's look into a mailbox costs: the existence test, then the
// whole file read as text, one character taken.
int PlatformPeek(const std::string& name) {
    if (!platform::DosFileReadable(name)) return -1;
    platform::TextFile file;
    if (!platform::TextOpen(file, name, 4096)) return -1;
    const uint8_t c = platform::TextReadChar(file);
    return platform::TextEof(file) ? c : -1;
}

bool BareExists(const char* path) {
    struct stat st;
    if (stat(path, &st) != 0 || !S_ISREG(st.st_mode)) return false;
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    close(fd);
    return true;
}

int BarePeek(const char* path) {
    if (!BareExists(path)) return -1;
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat st;
    char buf[4096];
    ssize_t n = fstat(fd, &st) == 0 ? read(fd, buf, sizeof buf) : -1;
    if (n > 0 && read(fd, buf + n, sizeof buf - static_cast<size_t>(n)) != 0) n = -1;
    close(fd);
    return n == 1 ? static_cast<uint8_t>(buf[0]) : -1;
}

bool BareWrite(const std::string& path, const std::string& temp, char c) {
    const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    bool ok = write(fd, &c, 1) == 1;
    ok = close(fd) == 0 && ok;
    return ok && rename(temp.c_str(), path.c_str()) == 0;
}

}  // namespace

FloorRun PlatformHandshakes(const std::string& dir, MailboxNaming naming, std::chrono::milliseconds span) {
    // The door reads its control file's lines in upper case, so it names the
    // chat directory so, and asks for its mailboxes as "FNodc<from>.<to>".
    const std::string name =
        naming == MailboxNaming::kAsTheDoor ? platform::AsciiUpper(dir) + "/FNodc1.2" : dir + "/FNODC1.2";
    platform::DosWriteFile(name, std::string(1, kEmpty));
    return RunFor(span, [&](char c) {
        bool ok = PlatformPeek(name) == static_cast<uint8_t>(kEmpty);
        ok = platform::DosWriteFile(name, std::string(1, c)) && ok;
        ok = PlatformPeek(name) == static_cast<uint8_t>(c) && ok;
        return platform::DosWriteFile(name, std::string(1, kEmpty)) && ok;
    });
}

FloorRun BareHandshakes(const std::string& dir, std::chrono::milliseconds span) {
    const std::string path = dir + "/FNODC1.2";
    const std::string temp = dir + "/.FNODC1.2.bench.tmp";
    BareWrite(path, temp, kEmpty);
    return RunFor(span, [&](char c) {
        bool ok = BarePeek(path.c_str()) == static_cast<uint8_t>(kEmpty);
        ok = BareWrite(path, temp, c) && ok;
        ok = BarePeek(path.c_str()) == static_cast<uint8_t>(c) && ok;
        return BareWrite(path, temp, kEmpty) && ok;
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
