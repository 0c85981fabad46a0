#include "platform/room_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/ascii.h"
#include "platform/dir_list.h"
#include "platform/dos_name.h"
#include "platform/fd_read.h"
#include "platform/room_trust.h"
#include "platform/temp_file.h"

namespace platform {

namespace {

std::optional<std::string> RoomDirPath(std::string_view dir) {
    DosPath d = DosResolve(dir.empty() ? std::string_view(".") : dir);
    if (!d.ok || !d.exists) return std::nullopt;
    return d.path;
}

std::string Join(const std::string& dir, const std::string& leaf) {
    return dir == "/" ? "/" + leaf : dir + "/" + leaf;
}

bool RegularOfItsOwn(const struct stat& st) { return S_ISREG(st.st_mode) && st.st_nlink == 1; }

// The directory of a room file's full path.
std::string DirOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

}  // namespace

bool RoomNameOk(std::string_view leaf) {
    if (leaf.empty() || leaf == "." || leaf == "..") return false;
    return leaf.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

std::optional<std::string> RoomPath(std::string_view dir, std::string_view leaf) {
    if (!RoomNameOk(leaf)) return std::nullopt;
    std::optional<std::string> dirPath = RoomDirPath(dir);
    if (!dirPath) return std::nullopt;
    std::string found;
    if (!DosFindEntry(*dirPath, std::string(leaf), found)) found = AsciiUpper(leaf);
    return Join(*dirPath, found);
}

bool RoomFileExists(std::string_view dir, std::string_view leaf) {
    std::optional<std::string> path = RoomPath(dir, leaf);
    struct stat st;
    return path && ::lstat(path->c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
           RoomOwnerTrusted(DirOf(*path), st.st_uid);
}

std::optional<std::string> RoomRead(std::string_view dir, std::string_view leaf, size_t maxBytes) {
    std::optional<std::string> path = RoomPath(dir, leaf);
    if (!path) return std::nullopt;
    int fd = ::open(path->c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !RegularOfItsOwn(st) || !RoomOwnerTrusted(DirOf(*path), st.st_uid)) {
        ::close(fd);
        return std::nullopt;
    }
    return ReadAndClose(fd, maxBytes);
}

bool RoomWrite(std::string_view dir, std::string_view leaf, std::string_view bytes) {
    std::optional<std::string> path = RoomPath(dir, leaf);
    if (!path) return false;
    struct stat st;
    if (::lstat(path->c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return false;
    return TempReplace(*path, bytes);
}

bool RoomDelete(std::string_view dir, std::string_view leaf) {
    std::optional<std::string> path = RoomPath(dir, leaf);
    return path && ::unlink(path->c_str()) == 0;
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
