// A chat directory the door can vouch for: one every user may write is
// named on the sysop's console at start-up; in the group set-up a room file
// of someone outside the group is no person; a name the node must write
// that another user holds is named on the console.
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "tests/support/attacker.h"
#include "tests/support/room_fixture.h"
#include "tests/support/room_traffic.h"

using namespace support;

namespace {

constexpr const char* kOpenWarning = "Chat directory open to every user: see the README's group set-up.";

struct ModeCase {
    const char* what;
    mode_t mode;
    bool warned;
};
void PrintTo(const ModeCase& c, std::ostream* out) { *out << c.what; }

class ChatDirOpenness : public RoomFixture, public testing::WithParamInterface<ModeCase> {};

TEST_P(ChatDirOpenness, AChatDirectoryOpenToEveryUserIsNamedOnceTheRoomIsShown) {
    ASSERT_EQ(chmod(chat_.Path().c_str(), GetParam().mode), 0);
    ChatNode& node = Enter(Caller(1));
    // The notice takes the status line's place in the same screen update.
    ASSERT_TRUE(node.Door().WaitFor([](const Terminal&, const Terminal& console) {
        return console.screen.Contains("Hit /?") || console.screen.Contains(kOpenWarning);
    })) << node.Door().Dump();
    EXPECT_EQ(node.Door().WaitText(Side::kConsole, kOpenWarning, milliseconds(GetParam().warned ? 20000 : 0)),
              GetParam().warned)
        << node.Door().Dump();
}

INSTANTIATE_TEST_SUITE_P(Modes, ChatDirOpenness,
                         testing::Values(ModeCase{"SharedLikeDevShm", 01777, true},
                                         ModeCase{"WorldWritable", 0777, true},
                                         ModeCase{"TheGroupSetUp", 02770, false},
                                         ModeCase{"TheUsersOwn", 0700, false}),
                         [](const auto& param) { return std::string(param.param.what); });

using ChatDirTrust = RoomFixture;

// The group set-up: this test's group owns the directory, set-group-ID,
// closed to others. Nobody (not in the group) has left a presence file;
// a member's is counted, nobody's is not.
TEST_F(ChatDirTrust, InTheGroupSetUpAFileOfANonMemberIsNoPerson) {
    ASSERT_EQ(chown(chat_.Path().c_str(), 0, getgid()), 0);
    ASSERT_EQ(chmod(chat_.Path().c_str(), 02770), 0);
    struct passwd* nobody = getpwnam("nobody");
    ASSERT_NE(nobody, nullptr);
    FileNode mallory{chat_, 7, "MALLORY"}, trent{chat_, 8, "TRENT"};
    mallory.Arrive();
    ASSERT_EQ(chown(chat_.PathOf(mallory.PresenceFile()).c_str(), nobody->pw_uid, nobody->pw_gid), 0);
    trent.Arrive();
    ChatNode& alice = Enter(Caller(1));
    EXPECT_TRUE(WaitLayout(alice, 2, {trent.PresenceLine()})) << alice.Door().Dump();
    EXPECT_FALSE(alice.Door().ScreenText(Side::kCaller).find("MALLORY") != std::string::npos)
        << alice.Door().Dump();
}

// In a directory every user may write, nobody has made directories under
// names a node must write: its presence file, or the mailbox it keeps
// empty for what another node sends it. The node's console names them.
struct HeldCase {
    const char* what;
    const char* name;  // made by nobody
    int sayer;         // the node whose console says so (1 or 2)
};
void PrintTo(const HeldCase& c, std::ostream* out) { *out << c.what; }

class HeldName : public RoomFixture, public testing::WithParamInterface<HeldCase> {};

TEST_P(HeldName, ANameAnotherUserHoldsIsNamedOnTheConsole) {
    ShareLikeDevShm(chat_.Path());
    const HeldCase& c = GetParam();
    ASSERT_TRUE(PlantAsNobody({{Plant::kDirectory, chat_.PathOf(c.name), ""}}));
    Start(Caller(1));
    ASSERT_TRUE(nodes_.back()->Door().WaitText(Side::kCaller, "Press ENTER")) << nodes_.back()->Door().Dump();
    nodes_.back()->Type("\r");
    Start(Caller(2));
    ASSERT_TRUE(nodes_.back()->Door().WaitText(Side::kCaller, "Press ENTER")) << nodes_.back()->Door().Dump();
    nodes_.back()->Type("\r");
    ChatNode& sayer = *nodes_[static_cast<size_t>(c.sayer - 1)];
    EXPECT_TRUE(sayer.Door().WaitText(Side::kConsole,
                                      std::string(c.name) + " in the chat directory belongs to user nobody"))
        << sayer.Door().Dump();
}

INSTANTIATE_TEST_SUITE_P(Names, HeldName,
                         testing::Values(HeldCase{"ThePresenceFile", "ONNOW1.DAT", 1},
                                         HeldCase{"TheMailboxToKeepEmpty", "FNODC1.2", 2}),
                         [](const auto& param) { return std::string(param.param.what); });

}  // namespace
