// Callers who hang up in the middle of anything, and signals at any moment
// in a full room: every door ends with exit code 0, its presence file
// removed, and nothing of its own left in the chat directory but the
// mailboxes the room keeps for the next caller.
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <random>
#include <thread>

#include "tests/support/room_fixture.h"
#include "tests/support/room_traffic.h"
#include "tests/support/sysop_console.h"

using namespace support;

namespace {

// What the room leaves behind by design: mailboxes, which the next caller
// on a node reuses, and history files another node wrote for one that left
// before it read them (the next caller on that node reads and deletes
// them). Never a presence file, a temporary file or the incoming marker.
std::vector<std::string> Stray(const TempDir& chat) {
    std::vector<std::string> stray;
    for (const std::string& name : chat.List())
        if (name.rfind("FNODC", 0) != 0 && name.rfind("DB", 0) != 0) stray.push_back(name);
    return stray;
}

void ExpectCleanEnd(ChatNode& node) {
    std::optional<ExitStatus> status = node.Door().WaitExit();
    ASSERT_TRUE(status) << "node " << node.Caller().node << " did not end\n" << node.Door().Dump();
    EXPECT_EQ(*status, (ExitStatus{0, 0})) << "node " << node.Caller().node << "\n" << node.Door().Dump();
}

struct HangUpCase {
    const char* name;
    // Brings the node to the moment of the hang-up; false when it does not get there.
    std::function<bool(ChatNode&)> reach;
};

void PrintTo(const HangUpCase& c, std::ostream* out) { *out << c.name; }

class HangUp : public RoomFixture, public testing::WithParamInterface<HangUpCase> {};

TEST_P(HangUp, RemovesThePresenceFileAndEndsWithZero) {
    // Someone else in the room, so that there is traffic and history to leave behind.
    ChatNode& other = Enter(Caller(2));
    ChatNode& node = Start(Caller(1));
    ASSERT_TRUE(GetParam().reach(node)) << node.Door().Dump();
    node.Door().HangUp();
    ExpectCleanEnd(node);
    EXPECT_TRUE(node.Door().WaitText(Side::kConsole, "Carrier Dropped, returning to BBS."))
        << node.Door().Dump();
    EXPECT_TRUE(WaitLayout(other, 1, {"NO BODY HERE"}));
    EXPECT_EQ(Stray(chat_), std::vector<std::string>{"ONNOW2.DAT"});
}

INSTANTIATE_TEST_SUITE_P(
    Moments, HangUp,
    testing::Values(HangUpCase{"TitlePage",
                               [](ChatNode& n) {
                                   return n.Door().WaitText(Side::kCaller, "Press ENTER to chat");
                               }},
                    HangUpCase{"HalfALine",
                               [](ChatNode& n) {
                                   if (!n.EnterRoom()) return false;
                                   return Echoes(n, 2, "half a li");
                               }},
                    HangUpCase{"ActionMenu",
                               [](ChatNode& n) {
                                   if (!n.EnterRoom()) return false;
                                   n.Type("/?\r");
                                   return n.Door().WaitText(Side::kCaller, "Choose Letter");
                               }},
                    HangUpCase{"SysopChat",
                               [](ChatNode& n) {
                                   if (!n.EnterRoom()) return false;
                                   if (!n.Door().WaitText(Side::kCaller, "/X to leave the chatroom! ]"))
                                       return false;
                                   n.Door().SendConsole(kF2);
                                   return n.Door().WaitText(Side::kCaller,
                                                            "The SYSOP wants to chat with you.");
                               }}),
    [](const testing::TestParamInfo<HangUpCase>& param) { return std::string(param.param.name); });

// Four nodes typing, ended one by one by SIGHUP or SIGTERM at moments drawn
// at random (the seed is in the failure message): each ends cleanly, and
// the others go on until their turn.
class Signals : public RoomFixture {};

TEST_F(Signals, HangUpsAndTerminationsAtRandomMomentsInARoomOfFour) {
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        for (int i = 1; i <= 4; ++i) Enter(Caller(i));
        ASSERT_TRUE(WaitAllLayouts());
        std::vector<ChatNode*> left;
        for (auto& n : nodes_) left.push_back(n.get());
        std::shuffle(left.begin(), left.end(), random);
        while (!left.empty()) {
            ChatNode* victim = left.back();
            left.pop_back();
            // Everyone types a little; the signal lands a few milliseconds in.
            for (ChatNode* n : left)
                n->Type(std::string(1 + random() % 20, static_cast<char>('a' + random() % 26)));
            victim->Type(std::string(1 + random() % 20, 'v') + (random() % 2 ? "\r" : ""));
            std::this_thread::sleep_for(std::chrono::milliseconds(random() % 40));
            int signal = random() % 2 ? SIGHUP : SIGTERM;
            victim->Door().Terminate(signal);
            SCOPED_TRACE(signal == SIGHUP ? "SIGHUP" : "SIGTERM");
            ExpectCleanEnd(*victim);
            EXPECT_FALSE(chat_.Exists("ONNOW" + std::to_string(victim->Caller().node) + ".DAT"));
            for (ChatNode* n : left) EXPECT_TRUE(n->Door().Running()) << "node " << n->Caller().node;
        }
        EXPECT_TRUE(Stray(chat_).empty()) << testing::PrintToString(Stray(chat_));
        nodes_.clear();
    }
}

}  // namespace
