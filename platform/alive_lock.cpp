#include "platform/alive_lock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/room_file.h"
#include "platform/temp_file.h"

namespace platform {

namespace {

constexpr int kProbeAttempts = 5;

struct flock WholeFile(short type) {
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 0;
    lock.l_pid = 0;  // required by F_OFD_* operations
    return lock;
}

bool LockWhole(int fd) {
    struct flock lock = WholeFile(F_WRLCK);
    return ::fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

FileId IdOf(const struct stat& st) {
    return {static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
}

// The state of the file open on fd, a regular file of its own.
AliveState LockStateOf(int fd) {
    struct flock lock = WholeFile(F_WRLCK);
    if (::fcntl(fd, F_OFD_GETLK, &lock) != 0) return AliveState::kUnknown;
    return lock.l_type == F_UNLCK ? AliveState::kUnheld : AliveState::kHeld;
}

int64_t StampOf(const struct stat& st) {
    return static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

// The holds of this process, whose time stamps AliveRefresh moves. Never
// destroyed: a hold that outlives it at exit still takes itself off.
std::vector<AliveHold*>& Holds() {
    static auto* holds = new std::vector<AliveHold*>;
    return *holds;
}
int64_t lastRefresh = 0;

// Opens the room file for a test: nothing when it is missing, a link, or
// not a regular file of its own.
int OpenForTest(std::string_view dir, std::string_view leaf, std::string& path, FileId& id, int64_t& stamp) {
    std::optional<std::string> p = RoomPath(dir, leaf);
    if (!p) return -1;
    int fd = ::open(p->c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink != 1) {
        ::close(fd);
        return -1;
    }
    path = *p;
    id = IdOf(st);
    stamp = StampOf(st);
    return fd;
}

bool StillNamed(const std::string& path, FileId id) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 && IdOf(st) == id;
}

}  // namespace

AliveHold::~AliveHold() { AliveRelease(*this); }

void AliveRefresh() {
    int64_t now = MonotonicMs();
    if (now / kAliveRefreshMs == lastRefresh / kAliveRefreshMs) return;
    lastRefresh = now;
    for (AliveHold* hold : Holds())
        if (hold->fd >= 0) ::futimens(hold->fd, nullptr);
}

bool AliveHolding() {
    for (const AliveHold* hold : Holds())
        if (hold->fd >= 0) return true;
    return false;
}

int64_t AliveRefreshDueMs() { return (lastRefresh / kAliveRefreshMs + 1) * kAliveRefreshMs; }

bool AliveWrite(std::string_view dir, std::string_view leaf, std::string_view bytes, AliveHold& hold) {
    std::optional<std::string> path = RoomPath(dir, leaf);
    if (!path) return false;
    struct stat st;
    if (::lstat(path->c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return false;
    int fd = -1;
    // A file system without locks still gets the file; nobody can then
    // tell it from a ghost, and nobody tries.
    auto lock = [](int f) { return LockWhole(f) || errno == ENOLCK || errno == EINVAL || errno == ENOTSUP; };
    if (!TempReplace(*path, bytes, &fd, lock)) return false;
    AliveRelease(hold);
    hold.fd = fd;
    if (::fstat(fd, &st) == 0) hold.id = IdOf(st);
    Holds().push_back(&hold);
    return true;
}

bool AliveInPlace(std::string_view dir, std::string_view leaf, const AliveHold& hold) {
    if (hold.fd < 0) return false;
    std::optional<std::string> path = RoomPath(dir, leaf);
    struct stat st;
    return path && ::lstat(path->c_str(), &st) == 0 && S_ISREG(st.st_mode) && IdOf(st) == hold.id;
}

void AliveRelease(AliveHold& hold) {
    std::vector<AliveHold*>& holds = Holds();
    holds.erase(std::remove(holds.begin(), holds.end(), &hold), holds.end());
    if (hold.fd >= 0) ::close(hold.fd);  // closing the last descriptor drops an OFD lock
    hold.fd = -1;
    hold.id = {};
}

AliveProbe AliveTest(std::string_view dir, std::string_view leaf) {
    // A file found unheld may just have been replaced by its holder's next
    // one (the old one's lock goes once the new one is in place): it counts
    // as unheld only while the name still refers to it.
    for (int attempt = 0; attempt < kProbeAttempts; ++attempt) {
        AliveProbe probe;
        std::string path;
        int fd = OpenForTest(dir, leaf, path, probe.id, probe.stampNs);
        if (fd < 0) return probe;
        probe.state = LockStateOf(fd);
        ::close(fd);
        if (probe.state != AliveState::kUnheld || StillNamed(path, probe.id)) return probe;
    }
    // Replaced again and again: someone is busy writing it.
    return {AliveState::kHeld, {}};
}

bool AliveDeleteUnheld(std::string_view dir, std::string_view leaf, const AliveProbe& probe) {
    std::string path;
    FileId now;
    int64_t stamp = 0;
    int fd = OpenForTest(dir, leaf, path, now, stamp);
    if (fd < 0) return false;
    bool ghost = now == probe.id && stamp == probe.stampNs && LockStateOf(fd) == AliveState::kUnheld;
    ::close(fd);
    return ghost && StillNamed(path, probe.id) && ::unlink(path.c_str()) == 0;
}

}  // namespace platform
