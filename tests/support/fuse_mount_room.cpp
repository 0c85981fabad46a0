#include "tests/support/fuse_mount_room.h"

#include <cstdlib>
#include <string>

namespace support {

void FuseMountRoom::SetUp() {
    if (std::system("command -v bindfs >/dev/null 2>&1") != 0) GTEST_SKIP() << "bindfs is not installed";
    std::string command = "bindfs " + chat_.Path() + " " + mount_.Path() + " 2>/dev/null";
    if (std::system(command.c_str()) != 0) GTEST_SKIP() << "a FUSE filesystem cannot be mounted here";
    mounted_ = true;
}

void FuseMountRoom::TearDown() {
    nodes_.clear();
    // A mount that will not go is left to the temporary directory's removal.
    if (mounted_ && std::system(("umount " + mount_.Path() + " 2>/dev/null").c_str()) != 0) mounted_ = false;
}

}  // namespace support
