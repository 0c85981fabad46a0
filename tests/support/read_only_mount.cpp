#include "tests/support/read_only_mount.h"

#include <sys/mount.h>

#include <chrono>
#include <thread>

namespace support {

bool ReadOnlyMount::Mount() {
    if (::mount(path_.c_str(), path_.c_str(), nullptr, MS_BIND, nullptr) != 0) return false;
    mounted_ = true;
    if (::mount(nullptr, path_.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0) return true;
    Unmount();
    return false;
}

bool ReadOnlyMount::Unmount() {
    for (int attempt = 0; attempt < 100 && mounted_; ++attempt) {
        mounted_ = ::umount(path_.c_str()) != 0;
        if (mounted_) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (mounted_) mounted_ = ::umount2(path_.c_str(), MNT_DETACH) != 0;
    return !mounted_;
}

}  // namespace support
