// A chat directory shared over a network filesystem, where one machine's
// change events never see another's writes: one node reaches the directory
// through a FUSE mount of it (bindfs), the other writes the directory
// itself, as two machines sharing it over NFS would. Chatting works both ways.
#include <gtest/gtest.h>
#include <sys/mount.h>

#include <cstdlib>
#include <filesystem>

#include "tests/support/room_fixture.h"
#include "tests/support/room_traffic.h"

using namespace support;

namespace {

class NetworkDir : public RoomFixture {
protected:
    void SetUp() override {
        if (std::system("command -v bindfs >/dev/null 2>&1") != 0) GTEST_SKIP() << "bindfs is not installed";
        std::string command = "bindfs " + chat_.Path() + " " + mount_.Path() + " 2>/dev/null";
        if (std::system(command.c_str()) != 0) GTEST_SKIP() << "a FUSE filesystem cannot be mounted here";
        mounted_ = true;
    }
    void TearDown() override {
        nodes_.clear();  // the doors end before their directory goes
        if (mounted_) std::system(("umount " + mount_.Path() + " 2>/dev/null").c_str());
    }

    TempDir mount_{"/tmp/parlour-mount-XXXXXX"};
    bool mounted_ = false;
};

TEST_F(NetworkDir, NodesOnTheMountAndOnTheDirectoryChatBothWays) {
    // Alice's door sees the directory only through the mount.
    ChatNode& a = Enter(Caller(1), {"EXTRA " + mount_.PathWithSlash()});
    ChatNode& b = Enter(Caller(2));
    ASSERT_TRUE(WaitAllLayouts());
    // Long enough that a node waiting for change events alone (a second
    // each) would not get it through in time.
    const std::string line(60, 'd');
    EXPECT_TRUE(Delivers(b, a, 2, "from the directory " + line));
    EXPECT_TRUE(Delivers(a, b, 2, "from the mount " + line));
    b.Type("\r/X\r");
    EXPECT_TRUE(WaitLayout(a, 1, {"NO BODY HERE"}));
}

}  // namespace
