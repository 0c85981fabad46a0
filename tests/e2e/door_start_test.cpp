// The door as a BBS starts it: the caller's byte stream through the
// terminal query, the sysop's status line and keys, and the ways the run ends.
#include <gtest/gtest.h>

#include "tests/support/chat_node.h"

using namespace support;

namespace {

TEST(DoorStart, CallerStreamThroughTheTerminalQuery) {
    TempDir chat = MakeChatDir();
    ChatNode node(chat, {.node = 1, .name = "Alice Smith"});
    DoorProcess& door = node.Door();
    ASSERT_TRUE(door.WaitText(Side::kCaller, "Press ENTER to chat")) << door.Dump();
    // Black text, the query and the cursor position query behind it, the
    // answer's line end, the status colours of an ANSI terminal, the
    // start-up colour, then the room's own start: a clear screen, the
    // opening's clear screen and its second query.
    std::string expected =
        "\x1b[0;30m\r\n\x1b[!\x1b[6n\r\n"
        "\x1b[44m\x1b[32;40m"
        "\x1b[2J\x1b[2J"
        "\x1b[0;30m\r\n\x1b[!\x1b[6n\r\n";
    std::string bytes = door.Bytes(Side::kCaller);
    EXPECT_EQ(Escaped(bytes.substr(0, expected.size())), Escaped(expected));
    EXPECT_EQ(door.RipQueries(), 2);
}

TEST(DoorStart, StatusLineShowsNameTitleNodeAndClock) {
    // A local run (the drop file says COM0:) asks the terminal nothing, so
    // the first status refresh comes at once; the clock counts whole seconds
    // from the start, so a start just before a second turns over can show
    // 49:59 first: then the run is tried again.
    std::string title = "Zenkor Chatter 3.54  - Node 7";
    for (int attempt = 1; attempt <= 5; ++attempt) {
        TempDir chat = MakeChatDir();
        DoorOptions options;
        options.caller = CallerLink::kNone;
        ChatNode node(chat, {.node = 7, .name = "Alice Smith", .minutes = 50, .port = "COM0:"}, {}, options);
        DoorProcess& door = node.Door();
        std::string row;
        ASSERT_TRUE(door.WaitFor([&](const Terminal&, const Terminal& console) {
            row = console.screen.RowText(25);
            return row.find(':') != std::string::npos;
        })) << door.Dump();
        if (row.substr(73, 5) != "50:00") continue;
        EXPECT_EQ(row.substr(0, 11), "ALICE SMITH");
        EXPECT_EQ(row.substr(40 - title.size() / 2 - 1, title.size()), title);
        EXPECT_TRUE(door.WaitFor([](const Terminal&, const Terminal& console) {
            return console.screen.RowText(25).substr(73, 5) == "49:59";
        })) << door.Dump();
        return;
    }
    FAIL() << "the clock never showed 50:00 at its first refresh";
}

TEST(DoorStart, TheStatusLineNeverReachesTheCaller) {
    TempDir chat = MakeChatDir();
    ChatNode node(chat, {.node = 7, .name = "Alice Smith", .minutes = 50});
    DoorProcess& door = node.Door();
    ASSERT_TRUE(door.WaitFor([](const Terminal&, const Terminal& console) {
        return console.screen.RowText(25).find("ALICE SMITH") == 0;
    })) << door.Dump();
    ASSERT_TRUE(door.WaitText(Side::kCaller, "Press ENTER to chat"));
    EXPECT_EQ(door.Find(Side::kCaller, "ALICE SMITH"), std::nullopt);
    EXPECT_EQ(door.Bytes(Side::kCaller).find("Zenkor Chatter"), std::string::npos);
}

}  // namespace
