#include "platform/staging.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "platform/dos_name.h"

namespace platform {

namespace {

constexpr int kDirFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

bool Ours(const struct stat& st) { return S_ISDIR(st.st_mode) && st.st_uid == ::geteuid(); }

// Empties and removes a leftover staging directory of this user's own;
// false when the entry is anything else, or holds a directory.
bool RemoveLeftover(const std::string& path) {
    int fd = ::open(path.c_str(), kDirFlags);
    if (fd < 0) return false;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !Ours(st)) {
        ::close(fd);
        return false;
    }
    int listFd = ::dup(fd);
    DIR* d = listFd >= 0 ? ::fdopendir(listFd) : nullptr;
    if (!d) {
        if (listFd >= 0) ::close(listFd);
        ::close(fd);
        return false;
    }
    std::vector<std::string> names;
    bool ok = true;
    while (dirent* e = ::readdir(d)) {
        std::string n = e->d_name;
        if (n == "." || n == "..") continue;
        struct stat entry;
        if (::fstatat(fd, n.c_str(), &entry, AT_SYMLINK_NOFOLLOW) != 0 || S_ISDIR(entry.st_mode)) {
            ok = false;
            break;
        }
        names.push_back(n);
    }
    ::closedir(d);
    // unlinkat removes a link itself, never what it points to.
    for (const std::string& n : names)
        if (ok && ::unlinkat(fd, n.c_str(), 0) != 0) ok = false;
    ::close(fd);
    return ok && ::rmdir(path.c_str()) == 0;
}

}  // namespace

std::optional<StagingDir> StagingCreate(std::string_view dosName) {
    DosPath p = DosResolve(dosName);
    if (!p.ok) return std::nullopt;
    if (p.exists) {
        if (!RemoveLeftover(p.path)) return std::nullopt;
        p = DosResolve(dosName);
        if (!p.ok || p.exists) return std::nullopt;
    }
    if (::mkdir(p.path.c_str(), 0700) != 0) return std::nullopt;
    StagingDir dir;
    dir.fd = ::open(p.path.c_str(), kDirFlags);
    struct stat st;
    if (dir.fd < 0 || ::fstat(dir.fd, &st) != 0 || !Ours(st)) {
        if (dir.fd >= 0) ::close(dir.fd);
        return std::nullopt;
    }
    dir.path = p.path;
    dir.dev = st.st_dev;
    dir.ino = st.st_ino;
    return dir;
}

namespace {

// A directory to make private ones in: this user's own and closed to
// others, or one whose sticky bit keeps others from renaming what is ours.
bool SafeBase(const std::string& base, bool mustBeOwn) {
    struct stat st;
    if (base.empty() || base[0] != '/' || ::stat(base.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return false;
    const bool own = st.st_uid == ::geteuid();
    const bool closed = (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
    if (mustBeOwn) return own && closed;
    return (own || st.st_uid == 0) && (closed || (st.st_mode & S_ISVTX) != 0);
}

}  // namespace

std::optional<StagingDir> StagingCreatePrivate(std::string_view prefix) {
    std::string base;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const char* temp = std::getenv("TMPDIR");
    if (runtime && SafeBase(runtime, true))
        base = runtime;
    else if (temp && SafeBase(temp, false))
        base = temp;
    else if (SafeBase("/tmp", false))
        base = "/tmp";
    else
        return std::nullopt;
    std::string pattern = base + "/" + std::string(prefix) + "XXXXXX";
    if (!::mkdtemp(pattern.data())) return std::nullopt;
    StagingDir dir;
    dir.fd = ::open(pattern.c_str(), kDirFlags);
    struct stat st;
    if (dir.fd < 0 || ::fstat(dir.fd, &st) != 0 || !Ours(st) || (st.st_mode & 077) != 0) {
        if (dir.fd >= 0) ::close(dir.fd);
        ::rmdir(pattern.c_str());
        return std::nullopt;
    }
    dir.path = pattern;
    dir.dev = st.st_dev;
    dir.ino = st.st_ino;
    return dir;
}

bool StagingCopyIn(StagingDir& dir, std::string_view sourceDosName, std::string_view leaf, size_t blockSize) {
    if (dir.fd < 0 || !dir.copy.empty() || leaf.empty() || leaf.find('/') != std::string_view::npos ||
        leaf == "." || leaf == "..")
        return false;
    DosPath src = DosResolve(sourceDosName);
    if (!src.ok || !src.exists) return false;
    int in = ::open(src.path.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return false;
    struct stat st;
    if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(in);
        return false;
    }
    // The copy keeps the name it is given, in its case: a program that
    // passes it on (a sender naming the file to a terminal) says it as given.
    std::string name(leaf);
    int out = ::openat(dir.fd, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (out < 0) {
        ::close(in);
        return false;
    }
    std::vector<char> block(blockSize == 0 ? 1 : blockSize);
    bool ok = true;
    for (;;) {
        ssize_t n = ::read(in, block.data(), block.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) ok = false;
        if (n <= 0) break;
        for (ssize_t done = 0; ok && done < n;) {
            ssize_t w = ::write(out, block.data() + done, static_cast<size_t>(n - done));
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0)
                ok = false;
            else
                done += w;
        }
        if (!ok) break;
    }
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    if (ok && ::futimens(out, times) != 0) ok = false;
    if (::close(out) != 0) ok = false;
    ::close(in);
    if (!ok) {
        ::unlinkat(dir.fd, name.c_str(), 0);
        return false;
    }
    dir.copy = name;
    return true;
}

std::string StagingCopyPath(const StagingDir& dir) {
    return dir.copy.empty() ? std::string() : dir.path + "/" + dir.copy;
}

void StagingRemove(StagingDir& dir) {
    if (dir.fd < 0) return;
    if (!dir.copy.empty()) ::unlinkat(dir.fd, dir.copy.c_str(), 0);
    // Only the directory this program made goes, not whatever took its name.
    struct stat st;
    if (::lstat(dir.path.c_str(), &st) == 0 && st.st_dev == dir.dev && st.st_ino == dir.ino)
        ::rmdir(dir.path.c_str());
    ::close(dir.fd);
    dir = StagingDir{};
}

}  // namespace platform
