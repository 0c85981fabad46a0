// A chat directory shared over a network filesystem, where one machine's
// change events never see another's writes: one node reaches the directory
// through a FUSE mount of it (bindfs), the other writes the directory
// itself, as two machines sharing it over NFS would. Chatting works both ways.
#include <gtest/gtest.h>

#include "tests/support/fuse_mount_room.h"
#include "tests/support/room_fixture.h"
#include "tests/support/room_traffic.h"

using namespace support;

namespace {

class NetworkDir : public FuseMountRoom {};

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
