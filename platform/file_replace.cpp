#include "platform/file_replace.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/dos_name.h"
#include "platform/temp_file.h"

namespace platform {

namespace {

// As the kernel allows in one path lookup.
constexpr int kMaxLinks = 40;

std::string Reason(int error) { return std::strerror(error); }

// The last link's target; a dangling link names the file it is to create.
bool FollowLinks(std::string& path, std::string& reason) {
    for (int hop = 0; hop < kMaxLinks; ++hop) {
        struct stat st;
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return true;
        std::string target(static_cast<size_t>(st.st_size > 0 ? st.st_size : 4096) + 1, '\0');
        ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
        if (n < 0) {
            reason = Reason(errno);
            return false;
        }
        target.resize(static_cast<size_t>(n));
        path = target.starts_with("/") ? target : PathDir(path) + "/" + target;
    }
    reason = Reason(ELOOP);
    return false;
}

}  // namespace

FileReplaced ReplaceFileKeeping(std::string_view name, std::string_view bytes) {
    FileReplaced r;
    DosPath p = DosResolve(name);
    r.path = p.ok ? p.path : std::string(name);
    if (!p.ok) {
        r.reason = p.error;
        return r;
    }
    if (!FollowLinks(r.path, r.reason)) return r;
    struct stat old;
    const bool existed = ::stat(r.path.c_str(), &old) == 0;
    if (existed && !S_ISREG(old.st_mode)) {
        r.reason = Reason(S_ISDIR(old.st_mode) ? EISDIR : EINVAL);
        return r;
    }
    std::string tmp;
    int fd = TempCreate(PathDir(r.path), PathLeaf(r.path), tmp);
    if (fd < 0) {
        r.reason = Reason(errno);
        return r;
    }
    auto failed = [&](int error) {
        r.reason = Reason(error);
        if (fd >= 0) ::close(fd);
        ::unlink(tmp.c_str());
        return r;
    };
    if (!WriteAll(fd, bytes)) return failed(errno);
    if (existed) {
        struct stat now;
        if (::fstat(fd, &now) != 0) return failed(errno);
        if ((now.st_uid != old.st_uid || now.st_gid != old.st_gid) &&
            ::fchown(fd, old.st_uid, old.st_gid) != 0)
            return failed(errno);
        // After the owner: a change of owner clears the set-ID bits.
        if (::fchmod(fd, old.st_mode & 07777) != 0) return failed(errno);
    }
    if (::fsync(fd) != 0) return failed(errno);
    const int closed = ::close(fd);
    fd = -1;
    if (closed != 0) return failed(errno);
    if (::rename(tmp.c_str(), r.path.c_str()) != 0) return failed(errno);
    r.ok = true;
    return r;
}

}  // namespace platform
