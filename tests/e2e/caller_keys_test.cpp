// What a caller's terminal sends besides plain keys, through real nodes:
// stray control bytes, the several ways terminals send Enter, and keys
// typed while a display file plays inside the room.
#include <gtest/gtest.h>

#include "tests/support/action_room.h"
#include "tests/support/room_fixture.h"
#include "tests/support/room_traffic.h"

using namespace support;

namespace {

class CallerKeys : public RoomFixture {};

// NUL (a telnet line's CR NUL), Ctrl-A and Ctrl-N never reach the room, and
// the node that received one still sends and receives without waiting for
// its caller's next key.
TEST_F(CallerKeys, StrayControlBytesNeverStopTheRoom) {
    ChatNode& a = Enter(Caller(1));
    ChatNode& b = Enter(Caller(2));
    ASSERT_TRUE(WaitAllLayouts());
    struct Case {
        const char* name;
        std::string byte;
        std::string reply;
    };
    const Case cases[] = {
        {"NUL", std::string(1, '\0'), "nul"}, {"Ctrl-A", "\x01", "ctla"}, {"Ctrl-N", "\x0e", "ctln"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        a.Type(c.byte);
        EXPECT_TRUE(Delivers(b, a, 2, c.reply));
    }
    EXPECT_TRUE(Delivers(a, b, 2, "on"));
}

// However the caller's client sends Enter (a bare LF from nc and some web
// bridges), each Enter moves the window one line down, on the typist's
// screen and on the others'.
TEST_F(CallerKeys, EveryFormOfEnterIsOneEnter) {
    ChatNode& a = Enter(Caller(1));
    ChatNode& b = Enter(Caller(2));
    ASSERT_TRUE(WaitAllLayouts());
    struct Case {
        const char* word;  // typed before the Enter
        std::string enter;
        int enters;
    };
    const Case cases[] = {{"cr", "\r", 1},     {"lf", "\n", 1},
                          {"crlf", "\r\n", 1}, {"crnul", std::string("\r\0", 2), 1},
                          {"lflf", "\n\n", 2}, {"crcrlf", "\r\r\n", 2}};
    std::string typed;
    std::vector<std::pair<int, std::string>> lines;  // window line, text
    int line = 0;
    for (const Case& c : cases) {
        typed += c.word + c.enter;
        lines.emplace_back(line, std::string(c.word) + " ");
        for (int i = 1; i < c.enters; ++i) lines.emplace_back(line + i, "        ");
        line += c.enters;
    }
    typed += "end";
    lines.emplace_back(line, "end ");
    ASSERT_LE(line, LayoutFor(2).windowLines - 1);
    a.Type(typed);
    for (ChatNode* viewer : {&a, &b}) {
        const std::string label = LabelOn(*viewer, a);
        bool shown = viewer->Door().WaitFor([&](const Terminal& caller, const Terminal&) {
            int window = WindowLabelled(caller.screen, 2, label);
            if (window == 0) return false;
            int top = LayoutFor(2).windowTops[static_cast<size_t>(window - 1)];
            for (const auto& [at, text] : lines) {
                if (Cells(caller.screen, top + at, 2, 1 + static_cast<int>(text.size())) != text)
                    return false;
            }
            return true;
        });
        EXPECT_TRUE(shown) << viewer->Door().Dump();
    }
}

// The incoming-caller notice plays through the display-file loop, which
// reads the caller's keys between its bytes: inside the room they are typing.
TEST_F(CallerKeys, KeysTypedWhileTheIncomingNoticePlaysAreKept) {
    ChatNode& a = Start(Caller(1));
    // Long enough to be still playing when the keys arrive; the filler is
    // a colour set again and again, which shows nothing.
    std::string notice = "\x1b[1;35mSTART";
    for (int i = 0; i < 60000; ++i) notice += "\x1b[1;35m";
    notice += "END";
    a.DoorDir().WriteFile("INCOMING.ANS", notice);
    ASSERT_TRUE(a.EnterRoom());
    ASSERT_TRUE(a.Door().WaitText(Side::kCaller, "/X to leave the chatroom! ]")) << a.Door().Dump();

    ReplaceFile(chat_, "INCOM.DAT", "1\r\n");
    ASSERT_TRUE(a.Door().WaitText(Side::kCaller, "START")) << a.Door().Dump();
    a.Type("kept");
    const bool endSeenBefore = a.Door().Bytes(Side::kCaller).find("END") != std::string::npos;
    ASSERT_TRUE(a.Door().WaitText(Side::kCaller, "END")) << a.Door().Dump();
    ASSERT_FALSE(endSeenBefore) << "the notice ended before the keys were typed";
    EXPECT_TRUE(a.Door().WaitFor([](const Terminal& caller, const Terminal&) {
        return Cells(caller.screen, 13, 2, 5) == "kept";
    })) << a.Door().Dump();
    EXPECT_FALSE(chat_.Exists("INCOM.DAT"));
}

}  // namespace
