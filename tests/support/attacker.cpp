#include "tests/support/attacker.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

namespace support {

namespace {

bool MakeOne(const Plant& p) {
    switch (p.kind) {
    case Plant::kSymlink: return ::symlink(p.other.c_str(), p.path.c_str()) == 0;
    case Plant::kFifo: return ::mkfifo(p.path.c_str(), 0666) == 0;
    case Plant::kDirectory: return ::mkdir(p.path.c_str(), 0777) == 0;
    case Plant::kRename: return ::rename(p.other.c_str(), p.path.c_str()) == 0;
    case Plant::kFile: {
        int fd = ::open(p.path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        if (fd < 0) return false;
        bool ok = ::write(fd, p.other.data(), p.other.size()) == static_cast<ssize_t>(p.other.size());
        return ::close(fd) == 0 && ok;
    }
    }
    return false;
}

}  // namespace

bool PlantAsNobody(const std::vector<Plant>& plants) {
    struct passwd* nobody = ::getpwnam("nobody");
    if (!nobody) throw std::runtime_error("no user nobody");
    const uid_t uid = nobody->pw_uid;
    const gid_t gid = nobody->pw_gid;
    pid_t child = ::fork();
    if (child < 0) return false;
    if (child == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0) ::_exit(2);
        if (::getuid() != uid || ::setuid(0) == 0) ::_exit(3);  // really no way back
        ::umask(0);
        for (const Plant& p : plants)
            if (!MakeOne(p)) ::_exit(1);
        ::_exit(0);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void ShareLikeDevShm(const std::string& dir) {
    if (::chmod(dir.c_str(), 01777) != 0) throw std::runtime_error("chmod " + dir);
}

}  // namespace support
