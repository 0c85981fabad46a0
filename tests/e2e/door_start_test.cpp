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
    // Black text and the query, the answer's line end, the status colours
    // of an ANSI terminal, the start-up colour, then the room's own start:
    // a clear screen, the opening's clear screen and its second query.
    std::string expected =
        "\x1b[0;30m\r\n\x1b[!\r\n"
        "\x1b[44m\x1b[32;40m"
        "\x1b[2J\x1b[2J"
        "\x1b[0;30m\r\n\x1b[!\r\n";
    std::string bytes = door.Bytes(Side::kCaller);
    EXPECT_EQ(Escaped(bytes.substr(0, expected.size())), Escaped(expected));
    EXPECT_EQ(door.RipQueries(), 2);
}

TEST(DoorStart, StatusLineShowsNameTitleNodeAndClock) {
    TempDir chat = MakeChatDir();
    ChatNode node(chat, {.node = 7, .name = "Alice Smith", .minutes = 50});
    DoorProcess& door = node.Door();
    // The row as it stood while the clock showed 50:00 (a second later it moves on).
    std::string row;
    ASSERT_TRUE(door.WaitFor([&](const Terminal&, const Terminal& console) {
        row = console.screen.RowText(25);
        return row.substr(73, 5) == "50:00";
    })) << door.Dump();
    EXPECT_EQ(row.substr(0, 11), "ALICE SMITH");
    std::string title = "Zenkor Chatter 3.54  - Node 7";
    EXPECT_EQ(row.substr(40 - title.size() / 2 - 1, title.size()), title);
    EXPECT_EQ(row.substr(73, 5), "50:00");
    EXPECT_TRUE(door.WaitFor([](const Terminal&, const Terminal& console) {
        return console.screen.RowText(25).substr(73, 5) == "49:59";
    })) << door.Dump();
    // Nothing of the status line reaches the caller.
    EXPECT_EQ(door.Find(Side::kCaller, "ALICE SMITH"), std::nullopt);
}

}  // namespace
