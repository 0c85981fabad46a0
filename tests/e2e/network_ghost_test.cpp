// Ghosts on a chat directory shared through a mount that does not show one
// side's locks to the other (a FUSE mount, bindfs here; NFS without lock
// service is the same): the two live nodes keep each other by the time
// stamps they move, long past the ghost grace, while a real ghost goes.
#include <gtest/gtest.h>

#include "tests/support/fuse_mount_room.h"
#include "tests/support/room_fixture.h"
#include "tests/support/room_traffic.h"

using namespace support;

namespace {

class NetworkGhosts : public FuseMountRoom {};

TEST_F(NetworkGhosts, NodesWhoseLocksTheOtherCannotSeeStayWhileAGhostGoes) {
    ChatNode& a = Enter(Caller(1), {"EXTRA " + mount_.PathWithSlash()});
    ChatNode& b = Enter(Caller(2));
    ASSERT_TRUE(WaitAllLayouts());
    // A presence file nobody keeps: once both have cleared it, the grace
    // has passed for Alice's and Bob's files too, as each sees the other's.
    ReplaceFile(chat_, "ONNOW8.DAT", "YAN on node 8\r\n10\r\n");
    EXPECT_TRUE(b.Door().WaitBytes(Side::kCaller, "YAN")) << b.Door().Dump();
    EXPECT_TRUE(WaitLayout(a, 2, {PresenceLine(b)}));
    EXPECT_TRUE(WaitLayout(b, 2, {PresenceLine(a)}));
    EXPECT_FALSE(chat_.Exists("ONNOW8.DAT"));
    EXPECT_TRUE(Delivers(a, b, 2, "still both here"));
    EXPECT_TRUE(Delivers(b, a, 2, "yes"));
    EXPECT_EQ(Occurrences(a.Door().Bytes(Side::kCaller), "NO BODY HERE"), 0u) << "Alice saw Bob leave";
    EXPECT_EQ(Occurrences(b.Door().Bytes(Side::kCaller), "NO BODY HERE"), 0u) << "Bob saw Alice leave";
}

}  // namespace
