#include "platform/kept_open_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <unordered_map>

#include "platform/event_wait.h"
#include "platform/room_file.h"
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

void LetGoAll();
void LetGo(std::string_view name);

KeptOpenFiles& State() {
    // The watch tells when another file may be under a name ("" for any).
    static KeptOpenFiles kept = [] {
        EventOnNameReplaced([](std::string_view name) {
            if (name.empty())
                LetGoAll();
            else
                LetGo(name);
        });
        return KeptOpenFiles{};
    }();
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

// The Linux path of a room file when its directory is the one whose
// changes the watch tells (all files kept open are let go when that
// changes).
std::optional<std::string> KeepablePath(std::string_view dir, std::string_view leaf) {
    KeptOpenFiles& s = State();
    if (const std::string& told = EventToldDirectory(); told != s.dir) {
        LetGoAll();
        s.dir = told;
    }
    if (s.dir.empty()) return std::nullopt;
    std::optional<std::string> path = RoomPath(dir, leaf);
    if (!path || PathDir(*path) != s.dir) return std::nullopt;
    return path;
}

KeptOpen* Open(const std::string& path, const std::string& name) {
    KeptOpenFiles& s = State();
    if (s.files.size() >= kKeptOpenMax) LetGoAll();
    bool writable = true;
    int fd = ::open(path.c_str(), O_RDWR | kRoomOpenFlags);
    if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS)) {
        writable = false;
        fd = ::open(path.c_str(), O_RDONLY | kRoomOpenFlags);
    }
    if (fd < 0) return nullptr;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !RoomFileOfItsOwn(s.dir, st)) {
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
    std::optional<std::string> path = KeepablePath(dir, leaf);
    if (!path) return RoomRead(dir, leaf, maxBytes);
    const std::string name = PathLeaf(*path);
    auto it = State().files.find(name);
    KeptOpen* h = it != State().files.end() ? &it->second : Open(*path, name);
    // Not there, or not a file to keep open: the plain read looks the name up
    // afresh and gives the same answer a fresh open would.
    if (!h) return RoomRead(dir, leaf, maxBytes);
    std::string bytes(maxBytes, '\0');
    const ssize_t n = ::pread(h->fd, bytes.data(), maxBytes, 0);
    if (n < 0) {
        LetGo(name);
        return RoomRead(dir, leaf, maxBytes);
    }
    bytes.resize(static_cast<size_t>(n));
    h->size = bytes.size();
    h->sizeKnown = h->size < maxBytes;
    return bytes;
}

bool KeptOpenWrite(std::string_view dir, std::string_view leaf, std::string_view bytes) {
    if (std::optional<std::string> path = KeepablePath(dir, leaf)) {
        const std::string name = PathLeaf(*path);
        auto it = State().files.find(name);
        // Only a write that covers the whole content leaves nothing of the
        // old in the file.
        if (it != State().files.end() && it->second.writable && it->second.sizeKnown &&
            it->second.size == bytes.size() && !bytes.empty() &&
            ::pwrite(it->second.fd, bytes.data(), bytes.size(), 0) == static_cast<ssize_t>(bytes.size()))
            return true;
        // The replace puts another file under the name.
        LetGo(name);
    }
    return RoomWrite(dir, leaf, bytes);
}

size_t KeptOpenCount() { return State().files.size(); }

}  // namespace platform
