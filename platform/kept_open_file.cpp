#include "platform/kept_open_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <unordered_map>
#include <vector>

#include "platform/room_file.h"
#include "platform/room_trust.h"
#include "platform/temp_file.h"

namespace platform {

namespace {

struct KeptOpen {
    int fd = -1;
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

void LetGoAll() {
    for (auto& [name, h] : State().files) ::close(h.fd);
    State().files.clear();
}

void LetGo(const std::string& name) {
    auto& files = State().files;
    if (auto it = files.find(name); it != files.end()) {
        ::close(it->second.fd);
        files.erase(it);
    }
}

// The name on disk of a room file's path when its directory is the
// trusted one.
std::optional<std::string> HoldableName(std::string_view dir, std::string_view leaf) {
    if (State().dir.empty()) return std::nullopt;
    std::optional<std::string> path = RoomPath(dir, leaf);
    if (!path || PathDir(*path) != State().dir) return std::nullopt;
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
    KeptOpen& h = s.files[name];
    h = KeptOpen{fd, writable, true, static_cast<size_t>(st.st_size)};
    return &h;
}

}  // namespace

std::optional<std::string> KeptOpenRead(std::string_view dir, std::string_view leaf, size_t maxBytes) {
    std::optional<std::string> name = HoldableName(dir, leaf);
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

KeptOpenWritten KeptOpenWrite(std::string_view dir, std::string_view leaf, std::string_view bytes) {
    std::optional<std::string> name = HoldableName(dir, leaf);
    if (name) {
        auto it = State().files.find(*name);
        // Only a write that covers the whole content leaves nothing of the
        // old in the file.
        if (it != State().files.end() && it->second.writable && it->second.sizeKnown &&
            it->second.size == bytes.size() && !bytes.empty() &&
            ::pwrite(it->second.fd, bytes.data(), bytes.size(), 0) == static_cast<ssize_t>(bytes.size()))
            return KeptOpenWritten::InPlace;
        // The replace puts another file under the name.
        LetGo(*name);
    }
    return RoomWrite(dir, leaf, bytes) ? KeptOpenWritten::Replaced : KeptOpenWritten::Failed;
}

void KeptOpenTrust(const std::string& linuxDir) {
    LetGoAll();
    State().dir = linuxDir;
}

void KeptOpenReplaced(const std::string& linuxDir, std::string_view diskName) {
    if (linuxDir == State().dir) LetGo(std::string(diskName));
}

size_t KeptOpenCount() { return State().files.size(); }

}  // namespace platform
