// The room loop between the exchanges: the incoming-caller notice of a lone
// member, commands that arrive from another node, and a TAB, which is shown
// where it is typed but does not travel.
#include <gtest/gtest.h>

#include "tests/support/room_fixture.h"
#include "tests/support/room_traffic.h"

using namespace support;

namespace {

using RoomLoop = RoomFixture;

constexpr const char* kNotice = "SOMEONE IS COMING IN";  // INCOMING.ANS of the test door

// What a newcomer whose files are being delivered leaves in the chat directory.
void NewcomerBeingServed(const TempDir& chat) { chat.WriteFile("INCOM.DAT", "1\r\n"); }

TEST_F(RoomLoop, ALoneMemberShowsTheIncomingNoticeOncePerRoomChangeAndOnlyWhileAlone) {
    ChatNode& a = Enter(Caller(1));
    ASSERT_TRUE(WaitLayout(a, 1, {"NO BODY HERE"}));
    auto notices = [&] { return Occurrences(a.Door().Bytes(Side::kCaller), kNotice); };
    auto gone = [&](const Terminal&, const Terminal&) { return !chat_.Exists("INCOM.DAT"); };

    NewcomerBeingServed(chat_);
    ASSERT_TRUE(a.Door().WaitText(Side::kCaller, kNotice)) << a.Door().Dump();
    EXPECT_EQ(a.Door().Find(Side::kCaller, kNotice), (ScreenPos{1, 2}));
    EXPECT_TRUE(a.Door().WaitFor(gone)) << "the lone member did not delete the notice file";

    // A second newcomer before any room change: nothing is shown and the file
    // stays. Two echoes one after the other prove whole passes of the loop.
    NewcomerBeingServed(chat_);
    ASSERT_TRUE(Echoes(a, 1, "q"));
    ASSERT_TRUE(Echoes(a, 1, "w"));
    EXPECT_TRUE(chat_.Exists("INCOM.DAT"));
    EXPECT_EQ(notices(), 1u);

    // Someone in the room: the room change allows a notice again, but only a
    // lone member shows it.
    ChatNode& b = Enter(Caller(2));
    ASSERT_TRUE(WaitAllLayouts());
    ASSERT_TRUE(Shown(b, {&a, &b}, 2, "hello"));
    ASSERT_TRUE(Shown(a, {&a, &b}, 2, "e"));
    ASSERT_TRUE(Shown(a, {&a, &b}, 2, "r"));
    EXPECT_TRUE(chat_.Exists("INCOM.DAT"));
    EXPECT_EQ(notices(), 1u);
    EXPECT_EQ(Occurrences(b.Door().Bytes(Side::kCaller), kNotice), 0u);

    // Alone again: a new room change, so the waiting file is shown and deleted.
    b.Type("\r/X\r");
    ASSERT_TRUE(b.Door().WaitText(Side::kCaller, "GOODBYE PAGE")) << b.Door().Dump();
    b.Type(" ");
    ASSERT_TRUE(b.Door().WaitExit());
    nodes_.pop_back();
    EXPECT_TRUE(a.Door().WaitFor([&](const Terminal& caller, const Terminal&) {
        return Occurrences(caller.bytes, kNotice) == 2;
    })) << a.Door().Dump();
    EXPECT_TRUE(a.Door().WaitFor(gone));
    EXPECT_TRUE(Echoes(a, 1, "t"));
    EXPECT_EQ(notices(), 2u);
}

// Commands typed on another node travel as plain characters; only the
// typist's own node acts on them.
TEST_F(RoomLoop, CommandsFromAnotherNodeDoNotActHere) {
    ChatNode& a = Enter(Caller(1));
    FileNode zed{chat_, 9, "ZED"};
    zed.Arrive();
    ASSERT_TRUE(WaitLayout(a, 2, {zed.PresenceLine()}));
    for (const char* command : {"/X\r", "/x\r", "/?\r"}) {
        SCOPED_TRACE(Escaped(command));
        ASSERT_TRUE(zed.Send(a, command));
        // Neither the leaving nor the action menu: keys still go into the own window.
        EXPECT_TRUE(Echoes(a, 2, "ok"));
        EXPECT_TRUE(chat_.Exists("ONNOW1.DAT"));
        EXPECT_FALSE(a.Door().Find(Side::kCaller, "GOODBYE PAGE"));
    }
    ASSERT_TRUE(a.Door().Running());
    a.Type("\r/X\r");
    ASSERT_TRUE(a.Door().WaitText(Side::kCaller, "GOODBYE PAGE")) << a.Door().Dump();
    a.Type(" ");
    auto status = a.Door().WaitExit();
    ASSERT_TRUE(status);
    EXPECT_EQ(status->code, 0);
}

// A TAB arrives from the key wait unchanged: the own window stores it and
// writes it to the terminal (which moves its cursor; the PC screen shows the
// glyph of byte 9), and it goes into the mailbox, but no receiver takes it.
// The next character overwrites it and arrives.
TEST_F(RoomLoop, ATabShowsWhereItIsTypedButDoesNotTravel) {
    ChatNode& a = Enter(Caller(1));
    ChatNode& b = Enter(Caller(2));
    ASSERT_TRUE(WaitAllLayouts());
    size_t bMark = b.Door().Mark(Side::kCaller);
    size_t aMark = a.Door().Mark(Side::kCaller);
    std::string label = PresenceLine(a);

    ASSERT_TRUE(Delivers(a, b, 2, "ab"));
    a.Type("\t");
    // The TAB waits in the mailbox: B never marks it taken.
    EXPECT_TRUE(b.Door().WaitFor([&](const Terminal&, const Terminal&) {
        return chat_.ReadFile("FNODC1.2") == std::string("\t");
    })) << Escaped(chat_.ReadFile("FNODC1.2").value_or("(none)"));
    // The next character overwrites it and travels; so does the rest.
    ASSERT_TRUE(Delivers(a, b, 2, "xcd"));
    EXPECT_EQ(DrawnSince(b, bMark, 2, label), "abxcd");

    // On A the TAB took column 4 of the own window's first row (row 13).
    std::string aBytes = a.Door().BytesSince(Side::kCaller, aMark);
    EXPECT_NE(aBytes.find("\x1b[13;4f\t"), std::string::npos) << Escaped(aBytes);
    EXPECT_TRUE(a.Door().WaitFor([](const Terminal& caller, const Terminal&) {
        return caller.screen.RowText(13).rfind("│ab xcd ", 0) == 0;
    })) << a.Door().Dump();
    EXPECT_TRUE(a.Door().WaitFor([](const Terminal&, const Terminal& console) {
        return console.screen.RowText(13).rfind("│ab○xcd ", 0) == 0;
    })) << a.Door().Dump();
    // On B the characters after it close up.
    EXPECT_TRUE(b.Door().WaitFor([](const Terminal& caller, const Terminal&) {
        return caller.screen.RowText(2).rfind("│abxcd ", 0) == 0;
    })) << b.Door().Dump();
}

}  // namespace
