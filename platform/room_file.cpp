#include "platform/room_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <unordered_map>

#include "platform/ascii.h"
#include "platform/dir_list.h"
#include "platform/dos_name.h"
#include "platform/fd_read.h"
#include "platform/room_trust.h"
#include "platform/temp_file.h"

namespace platform {

namespace {

// Resolved names, kept while they work: every room-file operation would
// otherwise stat the chat directory and look its file name up again. A
// kept name is resolved afresh when it misses (the file or the directory
// is gone), when a write through it fails, and when the watched directory
// itself goes.
struct KeptDir {
    std::string path;                                     // the Linux directory
    std::unordered_map<std::string, std::string> leaves;  // leaf as asked -> name on disk
};
constexpr size_t kKeptDirsMax = 8, kKeptLeavesMax = 256;

std::unordered_map<std::string, KeptDir>& Kept() {
    static std::unordered_map<std::string, KeptDir> kept;
    return kept;
}

std::string KeyOf(std::string_view dir) { return std::string(dir.empty() ? std::string_view(".") : dir); }

std::optional<std::string> RoomDirPath(std::string_view dir) {
    const std::string key = KeyOf(dir);
    auto& kept = Kept();
    auto it = kept.find(key);
    if (it != kept.end() && !it->second.path.empty()) return it->second.path;
    DosPath d = DosResolve(key);
    if (!d.ok || !d.exists) return std::nullopt;
    if (it == kept.end() && kept.size() >= kKeptDirsMax) kept.clear();
    kept[key].path = d.path;
    return d.path;
}

std::string Join(const std::string& dir, const std::string& leaf) {
    return dir == "/" ? "/" + leaf : dir + "/" + leaf;
}

// The directory of a room file's full path.
std::string DirOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

// A room file's path. kept tells whether it came from the kept names (and
// may be stale); isDir, for a name just looked up, that a directory is
// under it.
struct Resolved {
    std::string path;
    bool kept = false;
    bool isDir = false;
};

std::optional<Resolved> Resolve(std::string_view dir, std::string_view leaf) {
    if (!RoomNameOk(leaf)) return std::nullopt;
    std::optional<std::string> dirPath = RoomDirPath(dir);
    if (!dirPath) return std::nullopt;
    KeptDir& keptDir = Kept()[KeyOf(dir)];
    const std::string key(leaf);
    if (auto it = keptDir.leaves.find(key); it != keptDir.leaves.end())
        return Resolved{Join(*dirPath, it->second), true, false};
    // The name as asked, then in upper case (as the programs create them),
    // then any case from the listing; one lstat tells what is there.
    Resolved r;
    struct stat st;
    std::string found;
    bool there = false;
    for (const std::string& name : {key, AsciiUpper(leaf)}) {
        if (::lstat(Join(*dirPath, name).c_str(), &st) == 0) {
            found = name;
            there = true;
            break;
        }
    }
    if (!there && DosFindEntry(*dirPath, key, found))
        there = ::lstat(Join(*dirPath, found).c_str(), &st) == 0;
    if (!there) found = AsciiUpper(leaf);
    r.path = Join(*dirPath, found);
    r.isDir = there && S_ISDIR(st.st_mode);
    if (there && !r.isDir) {
        if (keptDir.leaves.size() >= kKeptLeavesMax) keptDir.leaves.clear();
        keptDir.leaves[key] = found;
    }
    return r;
}

// The leaf's kept name is dropped and the directory resolved afresh when
// next asked for; the other names stay (a stale one misses in its turn).
void Forget(std::string_view dir, std::string_view leaf) {
    auto it = Kept().find(KeyOf(dir));
    if (it == Kept().end()) return;
    it->second.leaves.erase(std::string(leaf));
    it->second.path.clear();
}

void Keep(std::string_view dir, std::string_view leaf, const std::string& path) {
    auto it = Kept().find(KeyOf(dir));
    if (it == Kept().end() || it->second.leaves.size() >= kKeptLeavesMax) return;
    it->second.leaves[std::string(leaf)] = PathLeaf(path);
}

// Runs op on the room file's path; when it fails on a kept name, the name
// is resolved afresh and op runs once more on a path that differs.
template <class Op>
auto WithPath(std::string_view dir, std::string_view leaf, Op op) -> decltype(op(Resolved{})) {
    std::optional<Resolved> r = Resolve(dir, leaf);
    if (!r) return {};
    auto result = op(*r);
    if (result || !r->kept) return result;
    Forget(dir, leaf);
    std::optional<Resolved> fresh = Resolve(dir, leaf);
    if (!fresh || fresh->path == r->path) return result;
    return op(*fresh);
}

}  // namespace

void RoomNamesForget() { Kept().clear(); }

bool RoomFileOfItsOwn(const std::string& dirPath, const struct stat& st) {
    return S_ISREG(st.st_mode) && st.st_nlink == 1 && RoomOwnerTrusted(dirPath, st.st_uid);
}

bool RoomNameOk(std::string_view leaf) {
    if (leaf.empty() || leaf == "." || leaf == "..") return false;
    return leaf.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

std::optional<std::string> RoomPath(std::string_view dir, std::string_view leaf) {
    std::optional<Resolved> r = Resolve(dir, leaf);
    if (!r) return std::nullopt;
    return r->path;
}

bool RoomFileExists(std::string_view dir, std::string_view leaf) {
    return WithPath(dir, leaf, [](const Resolved& r) {
        struct stat st;
        return !r.isDir && ::lstat(r.path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
               RoomOwnerTrusted(DirOf(r.path), st.st_uid);
    });
}

std::optional<std::string> RoomRead(std::string_view dir, std::string_view leaf, size_t maxBytes) {
    return WithPath(dir, leaf, [maxBytes](const Resolved& r) -> std::optional<std::string> {
        if (r.isDir) return std::nullopt;
        int fd = ::open(r.path.c_str(), O_RDONLY | kRoomOpenFlags);
        if (fd < 0) return std::nullopt;
        struct stat st;
        if (::fstat(fd, &st) != 0 || !RoomFileOfItsOwn(DirOf(r.path), st)) {
            ::close(fd);
            return std::nullopt;
        }
        // A room file is replaced whole, never grown in place: what fstat
        // gave is all there is to read.
        return ReadAndClose(fd, std::min(maxBytes, static_cast<size_t>(st.st_size)));
    });
}

bool RoomWrite(std::string_view dir, std::string_view leaf, std::string_view bytes) {
    // A directory found under the name fails before anything is created.
    return WithPath(dir, leaf, [&](const Resolved& r) {
        if (r.isDir || !TempReplace(r.path, bytes)) return false;
        if (!r.kept) Keep(dir, leaf, r.path);
        return true;
    });
}

bool RoomDelete(std::string_view dir, std::string_view leaf) {
    bool deleted = WithPath(dir, leaf, [](const Resolved& r) { return ::unlink(r.path.c_str()) == 0; });
    // Whatever comes under the name next is looked up again.
    if (auto it = Kept().find(KeyOf(dir)); it != Kept().end()) it->second.leaves.erase(std::string(leaf));
    return deleted;
}

std::vector<std::string> RoomList(std::string_view dir, std::string_view pattern) {
    std::optional<std::string> dirPath = RoomDirPath(dir);
    if (!dirPath) return {};
    std::vector<std::string> names = ListRegularFiles(*dirPath, pattern, false);
    // Files of owners the directory does not trust are not listed (only
    // asked about when the directory has a group set-up).
    struct stat dirSt;
    if (names.empty() || ::stat(dirPath->c_str(), &dirSt) != 0 || !(dirSt.st_mode & S_ISGID)) return names;
    std::erase_if(names, [&](const std::string& n) {
        std::string found;
        if (!DosFindEntry(*dirPath, n, found)) found = n;
        struct stat st;
        return ::lstat(Join(*dirPath, found).c_str(), &st) != 0 || !RoomOwnerTrusted(*dirPath, st.st_uid);
    });
    return names;
}

}  // namespace platform
