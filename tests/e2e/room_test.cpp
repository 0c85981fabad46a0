// The chat room with real nodes: arriving, the layouts for each number of
// people, the room-full refusal, leaving and hanging up.
#include <gtest/gtest.h>

#include "tests/support/room_fixture.h"
#include "tests/support/room_traffic.h"

using namespace support;

namespace {

using Room = RoomFixture;

TEST_F(Room, LoneCallerSeesTwoWindows) {
    ChatNode& a = Enter(Caller(1));
    EXPECT_TRUE(WaitLayout(a, 1, {"NO BODY HERE"}));
    EXPECT_EQ(chat_.ReadFile("ONNOW1.DAT").value_or(""), "ALICE on node 1\r\n50\r\n");
    EXPECT_TRUE(a.Door().WaitText(Side::kCaller, "[ <<Hit /? for Actions and /X to leave the chatroom! ]"));
}

TEST_F(Room, EveryScreenStepsUpAsPeopleArrive) {
    Enter(Caller(1));
    EXPECT_TRUE(WaitAllLayouts());
    Enter(Caller(2));
    EXPECT_TRUE(WaitAllLayouts());
    Enter(Caller(3));
    EXPECT_TRUE(WaitAllLayouts());
    Enter(Caller(4));
    EXPECT_TRUE(WaitAllLayouts());
    // The sysop's screen mirrors the caller's.
    for (auto& node : nodes_)
        EXPECT_TRUE(node->Door().WaitFor([](const Terminal&, const Terminal& console) {
            return FrameProblem(console.screen, 4).empty();
        })) << node->Door().Dump();
}

TEST_F(Room, AFifthCallerIsTurnedAwayAndTheFourNoticeNothing) {
    for (int i = 1; i <= 4; ++i) Enter(Caller(i));
    ASSERT_TRUE(WaitAllLayouts());
    ASSERT_TRUE(Settle());
    std::vector<size_t> marks;
    for (auto& node : nodes_) marks.push_back(node->Door().Mark(Side::kCaller));

    ChatNode& e = Start(Caller(5));
    ASSERT_TRUE(e.Door().WaitText(Side::kCaller, "Press ENTER to chat")) << e.Door().Dump();
    e.Type("\r");
    ASSERT_TRUE(e.Door().WaitText(Side::kCaller, "THE ROOM IS FULL")) << e.Door().Dump();
    EXPECT_FALSE(chat_.Exists("ONNOW5.DAT"));
    e.Type("x");
    auto status = e.Door().WaitExit();
    ASSERT_TRUE(status) << e.Door().Dump();
    EXPECT_EQ(status->code, 0);
    EXPECT_TRUE(e.Door().WaitText(Side::kCaller, "Returning you BBS..."));
    EXPECT_FALSE(chat_.Exists("ONNOW5.DAT"));

    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(Escaped(nodes_[i]->Door().BytesSince(Side::kCaller, marks[i])), "")
            << "node " << i + 1 << " reacted to the refused caller";
    nodes_.pop_back();
    EXPECT_TRUE(WaitAllLayouts());
}

TEST_F(Room, LeavingWithSlashXStepsTheOthersDownAndRebuildsTheirWindows) {
    ChatNode& a = Enter(Caller(1));
    ChatNode& b = Enter(Caller(2));
    ChatNode& c = Enter(Caller(3));
    ASSERT_TRUE(WaitAllLayouts());
    a.Type("words from alice\r");
    b.Type("and from bob\r");
    for (ChatNode* n : {&a, &b, &c}) {
        ASSERT_TRUE(n->Door().WaitText(Side::kCaller, "words from alice")) << n->Door().Dump();
        ASSERT_TRUE(n->Door().WaitText(Side::kCaller, "and from bob")) << n->Door().Dump();
    }

    c.Type("/x\r");
    ASSERT_TRUE(c.Door().WaitText(Side::kCaller, "GOODBYE PAGE")) << c.Door().Dump();
    EXPECT_TRUE(c.Door().WaitText(Side::kCaller, "Norma Vance,"));
    EXPECT_TRUE(c.Door().WaitText(Side::kCaller, "Test Harbour BBS."));
    EXPECT_FALSE(chat_.Exists("ONNOW3.DAT"));
    c.Type(" ");
    auto status = c.Door().WaitExit();
    ASSERT_TRUE(status);
    EXPECT_EQ(status->code, 0);

    nodes_.pop_back();
    ASSERT_TRUE(WaitAllLayouts());
    // Every window is emptied by the layout steps and then rebuilt from the
    // history files: each sees the other's line and its own.
    for (ChatNode* n : {&a, &b}) {
        EXPECT_TRUE(n->Door().WaitText(Side::kCaller, "words from alice")) << n->Door().Dump();
        EXPECT_TRUE(n->Door().WaitText(Side::kCaller, "and from bob")) << n->Door().Dump();
    }
    // The lines are in their owner's window.
    auto rowOf = [](ChatNode& n, const char* text) { return n.Door().Find(Side::kCaller, text)->row; };
    EXPECT_GT(rowOf(a, "words from alice"), 12);
    EXPECT_LT(rowOf(a, "and from bob"), 12);
    EXPECT_GT(rowOf(b, "and from bob"), 12);
    EXPECT_LT(rowOf(b, "words from alice"), 12);
}

// The others leave, one with /X and one by hanging up: the last one in the
// room gets the layout for one person and still sees their own lines.
TEST_F(Room, TheLastOneLeftKeepsTheirOwnLines) {
    ChatNode& a = Enter(Caller(1));
    ChatNode& b = Enter(Caller(2));
    ChatNode& c = Enter(Caller(3));
    ASSERT_TRUE(WaitAllLayouts());
    a.Type("words from alice\r");
    b.Type("and from bob\r");
    c.Type("carol was here\r");
    for (const char* text : {"words from alice", "and from bob", "carol was here"})
        ASSERT_TRUE(a.Door().WaitText(Side::kCaller, text)) << a.Door().Dump();

    b.Type("/x\r");
    ASSERT_TRUE(b.Door().WaitText(Side::kCaller, "GOODBYE PAGE")) << b.Door().Dump();
    c.Door().HangUp();
    ASSERT_TRUE(c.Door().WaitExit()) << c.Door().Dump();
    ASSERT_TRUE(a.Door().WaitFor([&](const Terminal&, const Terminal&) {
        return !chat_.Exists("ONNOW2.DAT") && !chat_.Exists("ONNOW3.DAT");
    }));
    ASSERT_TRUE(WaitLayout(a, 1, {"NO BODY HERE"})) << a.Door().Dump();
    ASSERT_TRUE(a.Door().WaitText(Side::kCaller, "words from alice")) << a.Door().Dump();
    EXPECT_GT(a.Door().Find(Side::kCaller, "words from alice")->row, 12);
    // And typing goes on in that window, below the line.
    a.Type("still here");
    ASSERT_TRUE(a.Door().WaitText(Side::kCaller, "still here")) << a.Door().Dump();
    EXPECT_GT(a.Door().Find(Side::kCaller, "still here")->row,
              a.Door().Find(Side::kCaller, "words from alice")->row);
}

TEST_F(Room, AHistoryWrittenAMomentAfterTheRoomChangeStillFillsItsWindow) {
    ChatNode& a = Enter(Caller(1));
    ChatNode& b = Enter(Caller(2));
    ASSERT_TRUE(WaitAllLayouts());
    // Bob's node saw the change later than Alice's did: its history for her
    // comes after she rebuilt the windows.
    ReplaceFile(chat_, "DB1.2", PresenceLine(b) + "\r\nan earlier line of bob\r\n");
    ASSERT_TRUE(a.Door().WaitText(Side::kCaller, "an earlier line of bob")) << a.Door().Dump();
    EXPECT_LT(a.Door().Find(Side::kCaller, "an earlier line of bob")->row, 12);
    EXPECT_TRUE(Delivers(b, a, 2, "and now"));
}

// A paste far longer than an outgoing queue: the typist's node reads no
// more keys while the queue is full, so every letter reaches the other.
TEST_F(Room, APasteLongerThanTheQueueArrivesWhole) {
    ChatNode& a = Enter(Caller(1));
    ChatNode& b = Enter(Caller(2));
    ASSERT_TRUE(WaitAllLayouts());
    std::string paste, letters;
    for (int line = 0; line < 24; ++line) {
        std::string text =
            "p" + std::to_string(100 + line) + " " + std::string(44, static_cast<char>('a' + line));
        paste += text + "\r";
        letters += text;
    }
    ASSERT_GT(letters.size(), 2 * 505u);
    size_t mark = b.Door().Mark(Side::kCaller);
    a.Type(paste);
    std::string label = LabelOn(b, a), drawn;
    bool whole = b.Door().WaitFor(
        [&](const Terminal& caller, const Terminal&) {
            drawn = CharsInWindow(caller.bytes.substr(std::min(mark, caller.bytes.size())), 2,
                                  WindowLabelled(caller.screen, 2, label));
            return drawn.size() >= letters.size();
        },
        milliseconds(60000));
    EXPECT_TRUE(whole) << drawn.size() << " of " << letters.size() << " letters arrived\n"
                       << a.Door().Dump() << b.Door().Dump();
    EXPECT_EQ(drawn, letters);
    EXPECT_TRUE(Delivers(b, a, 2, "got it all"));
}

TEST_F(Room, AHangUpInAQuietRoomIsNoticedAndCleanedUp) {
    ChatNode& a = Enter(Caller(1));
    ChatNode& b = Enter(Caller(2));
    ASSERT_TRUE(WaitAllLayouts());
    b.Door().HangUp();
    auto status = b.Door().WaitExit();
    ASSERT_TRUE(status) << b.Door().Dump();
    EXPECT_EQ(status->code, 0);
    EXPECT_FALSE(chat_.Exists("ONNOW2.DAT"));
    EXPECT_TRUE(b.Door().WaitText(Side::kConsole, "Carrier Dropped, returning to BBS."));
    nodes_.pop_back();
    EXPECT_TRUE(WaitLayout(a, 1, {"NO BODY HERE"}));
}

TEST_F(Room, NodeOneAndNodeElevenSeeEachOther) {
    Enter(Caller(1, 1));
    Enter(Caller(2, 11));
    EXPECT_TRUE(WaitAllLayouts());
}

TEST_F(Room, ThreeDigitNodes) {
    Enter(Caller(1, 123));
    Enter(Caller(2, 7));
    Enter(Caller(3, 255));
    EXPECT_TRUE(WaitAllLayouts());
    EXPECT_TRUE(chat_.Exists("ONNOW123.DAT"));
    EXPECT_TRUE(chat_.Exists("ONNOW255.DAT"));
}

}  // namespace
