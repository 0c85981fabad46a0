// Nodes that end without leaving: a door killed with SIGKILL (or a machine
// lost) leaves its presence file unheld; the others clear it after a short
// grace, with its mailboxes, and see that person leave. Test nodes made of
// files hold their lock as a live node does, so only what is unheld goes.
#include <gtest/gtest.h>

#include <csignal>

#include "tests/support/held_file.h"
#include "tests/support/room_fixture.h"
#include "tests/support/room_traffic.h"

using namespace support;

namespace {

std::string PresenceOf(int node) { return "ONNOW" + std::to_string(node) + ".DAT"; }

class Ghosts : public RoomFixture {
protected:
    void Kill(ChatNode& node) {
        node.Door().Terminate(SIGKILL);
        std::optional<ExitStatus> status = node.Door().WaitExit();
        ASSERT_TRUE(status);
        ASSERT_EQ(status->signal, SIGKILL);
    }

    // The ghost's presence file is gone, and so is every character waiting
    // in a mailbox to or from it. (A node that had not yet seen the ghost go
    // may mark its mailbox from the ghost empty once more, as after any
    // leaving; an empty mailbox is what the next caller on the node expects.)
    bool WaitGhostCleared(ChatNode& watcher, int node) {
        const std::string n = std::to_string(node);
        std::vector<std::string> left;
        bool gone = watcher.Door().WaitFor([&](const Terminal&, const Terminal&) {
            left.clear();
            for (const std::string& name : chat_.List()) {
                size_t dot = name.find('.');
                bool mailbox = name.rfind("FNODC", 0) == 0 && dot != std::string::npos &&
                               (name.substr(5, dot - 5) == n || name.substr(dot + 1) == n);
                if (name == PresenceOf(node) || (mailbox && chat_.ReadFile(name) != std::string("\xff")))
                    left.push_back(name);
            }
            return left.empty();
        });
        if (!gone) ADD_FAILURE() << "left behind by node " << node << ": " << testing::PrintToString(left);
        return gone;
    }
};

// A typist killed mid-line: the other two go on; the ghost clears from
// both screens, with its mailboxes, and what the two type still travels.
TEST_F(Ghosts, ATypistKilledWithSigkillLeavesTheRoomOfItself) {
    ChatNode& a = Enter(Caller(1));
    ChatNode& b = Enter(Caller(2));
    ChatNode& c = Enter(Caller(3));
    ASSERT_TRUE(WaitAllLayouts());
    ASSERT_TRUE(Shown(c, {&a, &b, &c}, 3, "half a li"));
    ASSERT_TRUE(chat_.Exists("FNODC3.1"));
    Kill(c);
    EXPECT_TRUE(Echoes(a, 3, "still"));
    EXPECT_TRUE(WaitLayout(a, 2, {PresenceLine(b)}));
    EXPECT_TRUE(WaitLayout(b, 2, {PresenceLine(a)}));
    EXPECT_TRUE(WaitGhostCleared(a, 3));
    EXPECT_TRUE(Delivers(a, b, 2, " after the ghost"));
    EXPECT_TRUE(Delivers(b, a, 2, " and back"));
}

// Two of four killed: the survivors' screens drop the dead windows.
TEST_F(Ghosts, TheSurvivorsDropTheDeadWindows) {
    for (int i = 1; i <= 4; ++i) Enter(Caller(i));
    ASSERT_TRUE(WaitAllLayouts());
    Kill(*nodes_[1]);
    Kill(*nodes_[3]);
    ChatNode& a = *nodes_[0];
    ChatNode& c = *nodes_[2];
    EXPECT_TRUE(WaitLayout(a, 2, {PresenceLine(c)}));
    EXPECT_TRUE(WaitLayout(c, 2, {PresenceLine(a)}));
    EXPECT_TRUE(WaitGhostCleared(a, 2));
    EXPECT_TRUE(WaitGhostCleared(a, 4));
    EXPECT_TRUE(Delivers(a, c, 2, "two of us"));
}

// Four killed: their files fill the room, and a fifth caller gets in all
// the same, within a few seconds, alone.
TEST_F(Ghosts, ARoomOfFourGhostsOpensForTheNextCaller) {
    for (int i = 1; i <= 4; ++i) Enter(Caller(i));
    ASSERT_TRUE(WaitAllLayouts());
    for (int i = 0; i < 4; ++i) Kill(*nodes_[i]);
    for (int i = 1; i <= 4; ++i) ASSERT_TRUE(chat_.Exists(PresenceOf(i)));
    ChatNode& e = Enter(Caller(5));
    EXPECT_TRUE(WaitLayout(e, 1, {"NO BODY HERE"}));
    EXPECT_FALSE(e.Door().Find(Side::kCaller, "ROOM IS FULL")) << e.Door().Dump();
    for (int i = 1; i <= 4; ++i) EXPECT_TRUE(WaitGhostCleared(e, i));
    EXPECT_TRUE(Echoes(e, 1, "alone"));
}

// The next caller on a dead node is shown under the new name, even when it
// comes in at once.
TEST_F(Ghosts, TheNextCallerOnADeadNodeIsShownUnderItsOwnName) {
    ChatNode& a = Enter(Caller(1));
    ChatNode& b = Enter(Caller(2));
    ASSERT_TRUE(WaitAllLayouts());
    Kill(b);
    ChatNode& c = Enter(Caller(3, 2));
    EXPECT_TRUE(WaitLayout(a, 2, {"CAROL on node 2"}));
    EXPECT_TRUE(WaitLayout(c, 2, {PresenceLine(a)}));
    EXPECT_FALSE(a.Door().Find(Side::kCaller, "[BOB on node 2]")) << a.Door().Dump();
    EXPECT_TRUE(Delivers(c, a, 2, "carol here"));
}

// A presence file written by hand, held by nobody, is taken for a ghost
// once its grace is over; one whose node holds it stays however long.
TEST_F(Ghosts, OnlyAPresenceFileNobodyHoldsGoes) {
    ChatNode& a = Enter(Caller(1));
    FileNode zed{chat_, 9, "ZED"};
    zed.Arrive();
    ReplaceFile(chat_, PresenceOf(8), "YAN on node 8\r\n10\r\n");
    // Yan is seen (his label went by in the byte stream; the screen may have
    // moved on by the time a test looks).
    EXPECT_TRUE(a.Door().WaitBytes(Side::kCaller, "YAN")) << a.Door().Dump();
    EXPECT_TRUE(WaitLayout(a, 2, {zed.PresenceLine()}));
    EXPECT_FALSE(chat_.Exists(PresenceOf(8)));
    // Long past the grace, the held one is still a person.
    EXPECT_TRUE(Echoes(a, 2, "zed stays"));
    EXPECT_TRUE(chat_.Exists(PresenceOf(9)));
    EXPECT_TRUE(LockedByAnyone(chat_.PathOf(PresenceOf(1))));
    zed.Crash();
    EXPECT_TRUE(WaitLayout(a, 1, {"NO BODY HERE"}));
    EXPECT_FALSE(chat_.Exists(PresenceOf(9)));
}

}  // namespace
