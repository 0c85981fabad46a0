// The multi-user set-up of the README: each node's door runs as its own
// user with umask 007, and the chat directory is made by the documented
// step (install -d -m 2770 -g GROUP), so that every room file comes out
// readable and writable by the group, in the directory's group, and by
// nobody else.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/chat_node.h"
#include "tests/support/room_fixture.h"

namespace {

using namespace support;

class ChatDirModes : public testing::Test {
protected:
    void SetUp() override { oldMask_ = ::umask(007); }
    void TearDown() override { ::umask(oldMask_); }
    mode_t oldMask_ = 0;
    TempDir chat_ = MakeChatDir();
};

TEST_F(ChatDirModes, RoomFilesAreTheGroupsAndNobodyElses) {
    // The guide's step, on a directory of this test's own.
    const std::string dir = chat_.PathOf("room");
    const std::string step = "install -d -m 2770 -g " + std::to_string(::getgid()) + " " + dir;
    ASSERT_EQ(std::system(step.c_str()), 0) << step;
    struct stat d {};
    ASSERT_EQ(::stat(dir.c_str(), &d), 0);
    EXPECT_EQ(d.st_mode & 07777, 02770u);

    CallerSpec a = Caller(1), b = Caller(2);
    ChatNode first(chat_, a, {"EXTRA " + dir + "/"});
    ASSERT_TRUE(first.EnterRoom());
    ChatNode second(chat_, b, {"EXTRA " + dir + "/"});
    ASSERT_TRUE(second.EnterRoom());
    first.Type("hi");
    ASSERT_TRUE(second.Door().WaitText(Side::kCaller, "hi")) << second.Door().Dump();

    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        struct stat f {};
        ASSERT_EQ(::stat(entry.path().c_str(), &f), 0);
        SCOPED_TRACE(entry.path().filename().string());
        EXPECT_EQ(f.st_mode & 0777, 0660u);
        EXPECT_EQ(f.st_gid, d.st_gid);
        ++files;
    }
    // Presence files and mailboxes at least.
    EXPECT_GE(files, 4);
}

}  // namespace
