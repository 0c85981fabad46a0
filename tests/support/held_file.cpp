#include "tests/support/held_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>

namespace support {

namespace {

struct flock Whole(short type) {
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    return lock;
}

}  // namespace

HeldFile::HeldFile(const std::string& path) : fd_(::open(path.c_str(), O_RDWR | O_CLOEXEC)) {
    struct flock lock = Whole(F_WRLCK);
    held_ = fd_ >= 0 && ::fcntl(fd_, F_OFD_SETLK, &lock) == 0;
}

HeldFile::~HeldFile() {
    if (fd_ >= 0) ::close(fd_);
}

std::shared_ptr<HeldFile> WriteHeld(const TempDir& dir, const std::string& name, std::string_view bytes) {
    const std::string temp = "." + name + ".held";
    dir.WriteFile(temp, bytes);
    auto held = std::make_shared<HeldFile>(dir.PathOf(temp));
    std::filesystem::rename(dir.PathOf(temp), dir.PathOf(name));
    return held;
}

bool LockedByAnyone(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return false;
    struct flock lock = Whole(F_WRLCK);
    bool locked = ::fcntl(fd, F_OFD_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
    ::close(fd);
    return locked;
}

}  // namespace support
