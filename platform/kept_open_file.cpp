#include "platform/kept_open_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <unordered_map>
#include <vector>

#include "platform/event_wait.h"
#include "platform/room_file.h"
#include "platform/room_trust.h"
#include "platform/temp_file.h"

namespace platform {

namespace {

struct KeptOpen {
    int fd = -1;
    int watch = -1;         // the change watch on its writes
    bool writable = false;  // opened for writing (the file's mode may not allow it)
    bool sizeKnown = false;
    size_t size = 0;  // what the last read or write left in it
};

struct KeptOpenFiles {
    std::string dir;                                  // the trusted Linux directory
    std::unordered_map<std::string, KeptOpen> files;  // name on disk -> its file
};
// A node keeps open its mailboxes to and from the others; more than this means
// names nobody uses any more.
constexpr size_t kKeptOpenMax = 16;

KeptOpenFiles& State() {
    static KeptOpenFiles kept;
    return kept;
}

void Close(const KeptOpen& h) {
    EventUnwatchFile(h.watch);
    ::close(h.fd);
}

void LetGoAll() {
    for (auto& [name, h] : State().files) Close(h);
    State().files.clear();
}

void LetGo(std::string_view name) {
    auto& files = State().files;
    if (auto it = files.find(std::string(name)); it != files.end()) {
        Close(it->second);
        files.erase(it);
    }
}

// The name on disk of a room file's path when its directory is the one
// whose changes the watch tells (all files kept open are let go when that
// changes).
std::optional<std::string> KeepableName(std::string_view dir, std::string_view leaf) {
    KeptOpenFiles& s = State();
    static const bool told = (EventOnNameReplaced([](std::string_view name) {
                                  if (name.empty())
                                      LetGoAll();
                                  else
                                      LetGo(name);
                              }),
                              true);
    (void)told;
    if (std::string toldDir = EventToldDirectory(); toldDir != s.dir) {
        LetGoAll();
        s.dir = std::move(toldDir);
    }
    if (s.dir.empty()) return std::nullopt;
    std::optional<std::string> path = RoomPath(dir, leaf);
    if (!path || PathDir(*path) != s.dir) return std::nullopt;
    return PathLeaf(*path);
}

KeptOpen* Open(const std::string& name) {
    KeptOpenFiles& s = State();
    if (s.files.size() >= kKeptOpenMax) LetGoAll();
    const std::string path = s.dir == "/" ? "/" + name : s.dir + "/" + name;
    constexpr int kFlags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    bool writable = true;
    int fd = ::open(path.c_str(), O_RDWR | kFlags);
    if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS)) {
        writable = false;
        fd = ::open(path.c_str(), O_RDONLY | kFlags);
    }
    if (fd < 0) return nullptr;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink != 1 ||
        !RoomOwnerTrusted(s.dir, st.st_uid)) {
        ::close(fd);
        return nullptr;
    }
    // Without a watch on its writes another node's writes would go unseen.
    const int watch = EventWatchFile(fd, name);
    if (watch < 0) {
        ::close(fd);
        return nullptr;
    }
    KeptOpen& h = s.files[name];
    h = KeptOpen{fd, watch, writable, true, static_cast<size_t>(st.st_size)};
    return &h;
}

}  // namespace

std::optional<std::string> KeptOpenRead(std::string_view dir, std::string_view leaf, size_t maxBytes) {
    std::optional<std::string> name = KeepableName(dir, leaf);
    if (!name) return RoomRead(dir, leaf, maxBytes);
    auto it = State().files.find(*name);
    KeptOpen* h = it != State().files.end() ? &it->second : Open(*name);
    // Not there, or not a file to keep open: the plain read looks the name up
    // afresh and gives the same answer a fresh open would.
    if (!h) return RoomRead(dir, leaf, maxBytes);
    static std::vector<char> buf;
    buf.resize(maxBytes);
    const ssize_t n = ::pread(h->fd, buf.data(), maxBytes, 0);
    if (n < 0) {
        LetGo(*name);
        return RoomRead(dir, leaf, maxBytes);
    }
    h->size = static_cast<size_t>(n);
    h->sizeKnown = h->size < maxBytes;
    return std::string(buf.data(), h->size);
}

bool KeptOpenWrite(std::string_view dir, std::string_view leaf, std::string_view bytes) {
    std::optional<std::string> name = KeepableName(dir, leaf);
    if (name) {
        auto it = State().files.find(*name);
        // Only a write that covers the whole content leaves nothing of the
        // old in the file.
        if (it != State().files.end() && it->second.writable && it->second.sizeKnown &&
            it->second.size == bytes.size() && !bytes.empty() &&
            ::pwrite(it->second.fd, bytes.data(), bytes.size(), 0) == static_cast<ssize_t>(bytes.size()))
            return true;
        // The replace puts another file under the name.
        LetGo(*name);
    }
    return RoomWrite(dir, leaf, bytes);
}

size_t KeptOpenCount() { return State().files.size(); }

}  // namespace platform
