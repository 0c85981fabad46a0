// A door run as the sysop and the caller meet it: the sysop's function keys
// and chat, the time limit, signals, the local logon, and the terminal query
// with and without an answer.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <regex>

#include "tests/support/action_room.h"
#include "tests/support/rip_terminal.h"
#include "tests/support/room_fixture.h"
#include "tests/support/room_traffic.h"
#include "tests/support/sysop_console.h"

using namespace support;

namespace {

constexpr const char* kEjectText = "The SYSOP has terminated the game and is returning you to the BBS!";
constexpr const char* kChatBanner = " The SYSOP wants to chat with you.       [ESC] to exit.";
constexpr const char* kPromptMark = "\u00bb";  // 0xAF

std::string Trimmed(std::string text) {
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

bool Blank(const VtermScreen& screen, int row) { return Trimmed(screen.RowText(row)).empty(); }

class DoorRun : public RoomFixture {
protected:
    CallerSpec Alice(int minutes = 60) {
        CallerSpec c = Caller(1);
        c.minutes = minutes;
        return c;
    }

    // Enters the room and waits until the room's hint, the last thing drawn
    // before the room loop starts, has arrived.
    ChatNode& EnterQuiet(CallerSpec caller) {
        ChatNode& node = Enter(std::move(caller));
        EXPECT_TRUE(node.Door().WaitText(Side::kCaller, "/X to leave the chatroom! ]")) << node.Door().Dump();
        return node;
    }

    // Waits until the console's clock reads a time for which the test holds.
    bool WaitClock(ChatNode& node, const std::function<bool(int)>& test) {
        bool ok = node.Door().WaitFor([&](const Terminal&, const Terminal& console) {
            std::optional<int> clock = StatusClock(console.screen);
            return clock && test(*clock);
        });
        if (!ok) ADD_FAILURE() << "the clock never got there\n" << node.Door().Dump();
        return ok;
    }

    std::optional<int> Clock(ChatNode& node) {
        std::optional<int> clock;
        node.Door().WaitFor([&](const Terminal&, const Terminal& console) {
            return (clock = StatusClock(console.screen)).has_value();
        });
        return clock;
    }
};

// --- The sysop's keys ---------------------------------------------------------

TEST_F(DoorRun, F1ShowsTheKeyHelpUntilTheStatusLineIsRedrawnAfterTheSecondF1) {
    ChatNode& a = Enter(Alice());
    DoorProcess& door = a.Door();
    auto rowStarts = [&](const std::string& text) {
        return door.WaitFor([&](const Terminal&, const Terminal& console) {
            return console.screen.RowText(25).rfind(text, 0) == 0 && StatusClock(console.screen);
        });
    };
    ASSERT_TRUE(rowStarts("ALICE SMITH")) << door.Dump();

    door.SendConsole(kF1);
    ASSERT_TRUE(rowStarts(kKeyHelp)) << door.Dump();
    // The clock beside the help goes on; the refreshes leave the help alone.
    std::optional<int> shown = Clock(a);
    ASSERT_TRUE(shown);
    ASSERT_TRUE(WaitClock(a, [&](int clock) { return clock < *shown - 1; }));
    EXPECT_EQ(door.RowText(Side::kConsole, 25).rfind(kKeyHelp, 0), 0u) << door.Dump();

    door.SendConsole(kF1);
    ASSERT_TRUE(rowStarts("ALICE SMITH")) << door.Dump();
    std::string title = "Zenkor Chatter 3.54  - Node 1";
    EXPECT_EQ(door.RowText(Side::kConsole, 25).substr(40 - title.size() / 2 - 1, title.size()), title);
    EXPECT_EQ(door.Bytes(Side::kCaller).find("F1=Help"), std::string::npos);
}

TEST_F(DoorRun, F7AndF8GiveAndTakeFiveMinutesOnTheClock) {
    ChatNode& a = Enter(Alice(30));
    std::optional<int> before = Clock(a);
    ASSERT_TRUE(before) << a.Door().Dump();
    a.Door().SendConsole(kF7);
    ASSERT_TRUE(WaitClock(a, [&](int clock) { return clock > *before + 240 && clock <= *before + 300; }));
    a.Door().SendConsole(kF8);
    a.Door().SendConsole(kF8);
    ASSERT_TRUE(WaitClock(a, [&](int clock) { return clock < *before - 240 && clock > *before - 360; }));
}

TEST_F(DoorRun, F10EjectsTheCallerWithTheTextInWhiteAndCleansUp) {
    ChatNode& a = EnterQuiet(Alice());
    DoorProcess& door = a.Door();
    ASSERT_TRUE(Clock(a)) << door.Dump();
    size_t mark = door.Mark(Side::kCaller);
    door.SendConsole(kF10);
    std::optional<ExitStatus> status = door.WaitExit();
    ASSERT_TRUE(status) << door.Dump();
    EXPECT_EQ(*status, (ExitStatus{0, 0}));
    EXPECT_FALSE(chat_.Exists("ONNOW1.DAT"));

    // Two empty lines, white on black, the text, and nothing after it.
    std::string since = door.BytesSince(Side::kCaller, mark);
    EXPECT_EQ(Escaped(since.substr(0, 4)), "\\r\\n\\r\\n") << Escaped(since);
    ASSERT_GE(since.size(), std::string(kEjectText).size());
    EXPECT_EQ(since.substr(since.size() - std::string(kEjectText).size()), kEjectText) << Escaped(since);
    std::optional<ScreenPos> at = door.Find(Side::kCaller, kEjectText);
    ASSERT_TRUE(at) << door.Dump();
    ScreenCell cell = door.Cell(Side::kCaller, at->col, at->row);
    EXPECT_EQ(MeantForeground(cell), 15);
    EXPECT_EQ(cell.bg, 0);

    std::string console = door.Bytes(Side::kConsole);
    EXPECT_TRUE(EverShown(console, kEjectText)) << door.Dump();
    EXPECT_TRUE(EverShown(console, "CLEANING UP...  CLEANING PORT :1")) << door.Dump();
    EXPECT_FALSE(EverShown(console, "NOTHING to DO!")) << door.Dump();
}

// --- The sysop chat -----------------------------------------------------------

TEST_F(DoorRun, SysopChatOnRows19To24) {
    ChatNode& a = Enter(Alice());
    DoorProcess& door = a.Door();
    ASSERT_TRUE(Clock(a)) << door.Dump();
    auto rowIs = [&](Side side, int row, const std::string& text) {
        bool ok = door.WaitFor([&](const Terminal& caller, const Terminal& console) {
            const VtermScreen& s = side == Side::kCaller ? caller.screen : console.screen;
            return Trimmed(s.RowText(row)) == Trimmed(text);
        });
        if (!ok) ADD_FAILURE() << "row " << row << " is not \"" << text << "\"\n" << door.Dump();
        return ok;
    };

    door.SendConsole(kF2);
    for (Side side : {Side::kCaller, Side::kConsole}) {
        ASSERT_TRUE(rowIs(side, 19, kChatBanner));
        ScreenCell banner = door.Cell(side, 2, 19);
        EXPECT_EQ(MeantForeground(banner), 0);
        EXPECT_EQ(banner.bg, 6);
        EXPECT_TRUE(rowIs(side, 20, kPromptMark));
        for (int row = 21; row <= 24; ++row) EXPECT_TRUE(rowIs(side, row, ""));
    }

    // Both type; each side sees both, the sysop in light cyan, the caller in yellow.
    door.SendConsole("hi");
    ASSERT_TRUE(rowIs(Side::kCaller, 20, std::string(kPromptMark) + "hi"));
    a.Type(" yo");
    ASSERT_TRUE(rowIs(Side::kCaller, 20, std::string(kPromptMark) + "hi yo"));
    ASSERT_TRUE(rowIs(Side::kConsole, 20, std::string(kPromptMark) + "hi yo"));
    EXPECT_EQ(MeantForeground(door.Cell(Side::kCaller, 2, 20)), 11);
    EXPECT_EQ(MeantForeground(door.Cell(Side::kCaller, 5, 20)), 14);

    // A word that runs past column 75 moves to the next line whole.
    door.SendConsole("\r");
    ASSERT_TRUE(rowIs(Side::kCaller, 21, kPromptMark));
    std::string word(70, 'w');
    door.SendConsole("hello " + word);
    for (Side side : {Side::kCaller, Side::kConsole}) {
        EXPECT_TRUE(rowIs(side, 22, word));
        EXPECT_TRUE(rowIs(side, 21, std::string(kPromptMark) + "hello"));
    }

    // ESC ends the chat and clears its rows; the key the chat leaves behind
    // (3) reaches the room as a typed character, which the room shows as "."
    // at the start of the own window.
    door.SendConsole("\x1b");
    ASSERT_TRUE(door.WaitFor([&](const Terminal& caller, const Terminal& console) {
        for (int row = 19; row <= 24; ++row)
            if (!Blank(caller.screen, row) || !Blank(console.screen, row)) return false;
        return caller.screen.Cell(2, 13).text == "." && console.screen.Cell(2, 13).text == ".";
    })) << door.Dump();
    EXPECT_TRUE(door.Running());
    // The room goes on: typing echoes after the dot.
    a.Type("ok");
    EXPECT_TRUE(door.WaitFor([](const Terminal& caller, const Terminal&) {
        return CellsText(caller.screen, 13, 1, 4) == "\u2502.ok";
    })) << door.Dump();
}

TEST_F(DoorRun, SysopChatWithTheLocalScreenOffMovesALongWordOnce) {
    // With /V nothing is drawn locally, but the word wrap still follows the
    // caller's cursor: the word moves to the next row once, and the caller
    // gets a bounded stream, not backspaces without end.
    DoorOptions options;
    options.args = {"/N1", "/PDROP", "/V"};
    nodes_.push_back(std::make_unique<ChatNode>(chat_, Alice(), std::vector<std::string>{}, options));
    ChatNode& a = *nodes_.back();
    ASSERT_TRUE(a.EnterRoom());
    DoorProcess& door = a.Door();
    ASSERT_TRUE(door.WaitText(Side::kCaller, "/X to leave the chatroom! ]")) << door.Dump();
    door.SendConsole(kF2);
    ASSERT_TRUE(door.WaitText(Side::kCaller, kChatBanner)) << door.Dump();
    size_t mark = door.Mark(Side::kCaller);
    std::string word(70, 'w');
    door.SendConsole("hello " + word);
    EXPECT_TRUE(door.WaitFor([&](const Terminal& caller, const Terminal&) {
        return Trimmed(caller.screen.RowText(20)) == std::string(kPromptMark) + "hello" &&
               Trimmed(caller.screen.RowText(21)) == word;
    })) << door.Dump();
    door.SendConsole("\x1b");
    // The chat ends at the ESC and clears its rows.
    EXPECT_TRUE(door.WaitFor([&](const Terminal& caller, const Terminal&) {
        for (int row = 19; row <= 24; ++row)
            if (!Blank(caller.screen, row)) return false;
        return true;
    })) << door.Dump();
    EXPECT_LT(door.BytesSince(Side::kCaller, mark).size(), 4000u);
}

// --- Time-up, signals ---------------------------------------------------------

TEST_F(DoorRun, TimeUpAtAStatusRefreshRingsTheBellAndCleansUp) {
    // Four minutes are not short enough for the room's own time check; the
    // sysop's F8 takes the time below zero, which is for the status line's.
    ChatNode& a = Enter(Alice(4));
    DoorProcess& door = a.Door();
    ASSERT_TRUE(Clock(a)) << door.Dump();
    door.SendConsole(kF8);
    std::optional<ExitStatus> status = door.WaitExit();
    ASSERT_TRUE(status) << door.Dump();
    EXPECT_EQ(*status, (ExitStatus{0, 0}));
    std::string bytes = door.Bytes(Side::kCaller);
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(bytes.back(), '\a') << Escaped(bytes.substr(bytes.size() > 80 ? bytes.size() - 80 : 0));
    EXPECT_EQ(bytes.find("YOUR TIME IS UP"), std::string::npos);
    EXPECT_FALSE(chat_.Exists("ONNOW1.DAT"));
    // The clean-up lines start where the room left the local cursor.
    EXPECT_TRUE(EverShown(door.Bytes(Side::kConsole), "CLEANING UP...  CLEANING PORT :1")) << door.Dump();
}

TEST_F(DoorRun, ACallerWithNoTimeLeftIsEndedAtTheFirstKeyWait) {
    // The title page's key wait is the first status refresh; nobody is in
    // the room yet, so there is no presence file to remove.
    ChatNode& a = Start(Alice(0));
    DoorProcess& door = a.Door();
    std::optional<ExitStatus> status = door.WaitExit();
    ASSERT_TRUE(status) << door.Dump();
    EXPECT_EQ(*status, (ExitStatus{0, 0}));
    std::string bytes = door.Bytes(Side::kCaller);
    EXPECT_NE(bytes.find("TITLE PAGE"), std::string::npos) << Escaped(bytes);
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(bytes.back(), '\a');
    std::string console = door.Bytes(Side::kConsole);
    EXPECT_TRUE(EverShown(console, "CLEANING UP...  CLEANING PORT :1")) << door.Dump();
    EXPECT_TRUE(EverShown(console, "NOTHING to DO!")) << door.Dump();
    EXPECT_EQ(chat_.List(), std::vector<std::string>{});
}

struct SignalCase {
    const char* name;
    int signal;
    bool local;           // /L with a local logon, no caller connection
    bool carrierMessage;  // the carrier-lost path ("Carrier Dropped")
};

void PrintTo(const SignalCase& c, std::ostream* out) { *out << c.name; }

class DoorSignal : public DoorRun, public testing::WithParamInterface<SignalCase> {};

// Starts a door with a local logon typed at the console and enters the room.
std::unique_ptr<ChatNode> LocalNode(const TempDir& chat, const std::string& typedName, int node) {
    DoorOptions options;
    options.caller = CallerLink::kNone;
    options.args = {"/L", "/N" + std::to_string(node)};
    auto n = std::make_unique<ChatNode>(chat, Caller(1, node), std::vector<std::string>{}, options);
    DoorProcess& door = n->Door();
    if (!door.WaitText(Side::kConsole, "Local Mode Logon")) return n;
    if (!door.WaitText(Side::kConsole, "Please enter your name below (or leave blank for Norma Vance):"))
        return n;
    door.SendConsole(typedName + "\r");
    if (!door.WaitText(Side::kConsole, "Press ENTER to chat")) return n;
    door.SendConsole("\r");
    return n;
}

TEST_P(DoorSignal, EndsTheRunWithTheCleanUpAndExitCodeZero) {
    const SignalCase& c = GetParam();
    std::unique_ptr<ChatNode> local;
    ChatNode* node;
    if (c.local) {
        local = LocalNode(chat_, "Zed Local", 1);
        node = local.get();
        ASSERT_TRUE(node->Door().WaitText(Side::kConsole, "[ZED]")) << node->Door().Dump();
    } else {
        node = &Enter(Alice());
    }
    DoorProcess& door = node->Door();
    ASSERT_TRUE(door.WaitFor([&](const Terminal&, const Terminal&) { return chat_.Exists("ONNOW1.DAT"); }));
    door.Terminate(c.signal);
    std::optional<ExitStatus> status = door.WaitExit();
    ASSERT_TRUE(status) << door.Dump();
    EXPECT_EQ(*status, (ExitStatus{0, 0}));
    EXPECT_FALSE(chat_.Exists("ONNOW1.DAT"));
    std::string console = door.Bytes(Side::kConsole);
    EXPECT_TRUE(EverShown(console, "CLEANING UP...  CLEANING PORT :")) << door.Dump();
    EXPECT_EQ(EverShown(console, "Carrier Dropped, returning to BBS."), c.carrierMessage) << door.Dump();
}

INSTANTIATE_TEST_SUITE_P(Signals, DoorSignal,
                         testing::Values(SignalCase{"SerialTerm", SIGTERM, false, false},
                                         SignalCase{"SerialInt", SIGINT, false, false},
                                         SignalCase{"SerialHangUp", SIGHUP, false, true},
                                         SignalCase{"LocalTerm", SIGTERM, true, false},
                                         SignalCase{"LocalHangUp", SIGHUP, true, false}),
                         [](const auto& param) { return std::string(param.param.name); });

// --- Local mode ---------------------------------------------------------------

TEST_F(DoorRun, LocalLogonThenTheRoomOnTheConsoleAlone) {
    std::unique_ptr<ChatNode> n = LocalNode(chat_, "Zed Local", 3);
    DoorProcess& door = n->Door();
    ASSERT_TRUE(door.WaitText(Side::kConsole, "[ZED]")) << door.Dump();
    EXPECT_TRUE(door.WaitFor([](const Terminal&, const Terminal& console) {
        return FrameProblem(console.screen, 1).empty();
    })) << door.Dump();
    EXPECT_TRUE(door.WaitFor([&](const Terminal&, const Terminal&) { return chat_.Exists("ONNOW3.DAT"); }));
    // The sysop's security level stands for the local caller.
    EXPECT_EQ(chat_.ReadFile("ONNOW3.DAT").value_or(""), "ZED on node 3\r\n100\r\n");
    door.SendConsole("local words");
    EXPECT_TRUE(door.WaitText(Side::kConsole, "local words")) << door.Dump();
    EXPECT_EQ(door.RipQueries(), 0);
    // The status line names the local caller.
    EXPECT_TRUE(door.WaitFor([](const Terminal&, const Terminal& console) {
        return console.screen.RowText(25).rfind("ZED LOCAL", 0) == 0;
    })) << door.Dump();
    door.SendConsole("\r/x\r");
    ASSERT_TRUE(door.WaitText(Side::kConsole, "GOODBYE PAGE")) << door.Dump();
    door.SendConsole(" ");
    std::optional<ExitStatus> status = door.WaitExit();
    ASSERT_TRUE(status) << door.Dump();
    EXPECT_EQ(*status, (ExitStatus{0, 0}));
    EXPECT_FALSE(chat_.Exists("ONNOW3.DAT"));
}

// The minutes on the console's status line (its clock at column 74), or -1.
int StatusMinutes(const Terminal& console) {
    std::string clock = console.screen.RowText(25);
    clock = clock.size() > 73 ? clock.substr(73) : std::string();
    size_t colon = clock.find(':');
    if (colon == std::string::npos || colon == 0) return -1;
    return std::atoi(clock.substr(0, colon).c_str());
}

TEST_F(DoorRun, MinutesTheSysopGivesDuringTheLocalLogonAreNotTheCallers) {
    // The key waits of the logon serve the function keys, but the caller's
    // time budget starts once the caller is known: the local logon's 120
    // minutes, not ten more.
    DoorOptions options;
    options.caller = CallerLink::kNone;
    options.args = {"/L", "/N2"};
    ChatNode n(chat_, Caller(1, 2), {}, options);
    DoorProcess& door = n.Door();
    ASSERT_TRUE(door.WaitText(Side::kConsole, "Please enter your name below")) << door.Dump();
    door.SendConsole("\x1b[18~\x1b[18~");  // F7 twice
    ASSERT_TRUE(door.WaitFor([](const Terminal&, const Terminal& console) {
        return StatusMinutes(console) >= 9;
    })) << "the logon's key wait did not serve F7\n" << door.Dump();
    door.SendConsole("Zed Local\r");
    ASSERT_TRUE(door.WaitText(Side::kConsole, "Press ENTER to chat")) << door.Dump();
    door.SendConsole("\r");
    ASSERT_TRUE(door.WaitText(Side::kConsole, "[ZED]")) << door.Dump();
    ASSERT_TRUE(door.WaitFor([](const Terminal&, const Terminal& console) {
        return StatusMinutes(console) >= 100;
    })) << door.Dump();
    EXPECT_TRUE(door.WaitFor([](const Terminal&, const Terminal& console) {
        return StatusMinutes(console) <= 120;
    })) << door.Dump();
    door.Terminate(SIGTERM);
    EXPECT_TRUE(door.WaitExit()) << door.Dump();
}

// --- The terminal query ---------------------------------------------------------

TEST(DoorQuery, ATerminalThatAnswersNothingIsWaitedForAndTheDoorGoesOn) {
    TempDir chat = MakeChatDir();
    DoorOptions options;
    options.answer_rip_query = false;
    options.answer_device_queries = false;
    ChatNode node(chat, Caller(1), {}, options);
    DoorProcess& door = node.Door();
    ASSERT_TRUE(node.EnterRoom());
    EXPECT_EQ(door.RipQueries(), 2);
    EXPECT_EQ(door.Replies(Side::kCaller), "");
    EXPECT_TRUE(EverShown(door.Bytes(Side::kConsole), "Checking for RIP"));
    EXPECT_FALSE(EverShown(door.Bytes(Side::kConsole), "Rip Detected"));
}

// An ANSI terminal as it is: it ignores the RIPscrip query and answers the
// cursor position query behind it. Both queries end on the report, which
// never reaches the room as keys.
TEST(DoorQuery, AnAnsiTerminalsPositionReportEndsEachQuery) {
    TempDir chat = MakeChatDir();
    DoorOptions options;
    options.answer_rip_query = false;
    ChatNode node(chat, Caller(1), {}, options);
    DoorProcess& door = node.Door();
    ASSERT_TRUE(node.EnterRoom()) << door.Dump();
    const std::string ask = "\x1b[0;30m\r\n\x1b[!\x1b[6n\r\n";
    EXPECT_EQ(Occurrences(door.Bytes(Side::kCaller), ask), 2u) << Escaped(door.Bytes(Side::kCaller));
    // Two reports and nothing else.
    EXPECT_TRUE(std::regex_match(door.Replies(Side::kCaller), std::regex("(\x1b\\[[0-9]+;[0-9]+R){2}")))
        << Escaped(door.Replies(Side::kCaller));
    EXPECT_TRUE(EverShown(door.Bytes(Side::kConsole), "Checking for RIP"));
    EXPECT_FALSE(EverShown(door.Bytes(Side::kConsole), "Rip Detected"));
    // The first key the room reads is the caller's first key.
    ASSERT_TRUE(door.WaitText(Side::kCaller, "/X to leave the chatroom! ]")) << door.Dump();
    node.Type("hi\r");
    const int top = LayoutFor(1).windowTops.back();
    EXPECT_TRUE(door.WaitFor([&](const Terminal& caller, const Terminal&) {
        return Cells(caller.screen, top, 1, 5) == "\u2502hi  ";
    })) << door.Dump();
}

// A RIPscrip 1.54 terminal whose vendor code is 2, answering with a line
// end: version 1 at both queries, so the RIPscrip room of version 1.
TEST(DoorQuery, BothQueriesReadTheSameAnswerAndItsVersionDigits) {
    TempDir chat = MakeChatDir();
    DoorOptions options = RipOptions('1');
    options.rip_answer = "RIPSCRIP015420\r\n";
    ChatNode node(chat, Caller(1), {}, options, SampleMedia());
    DoorProcess& door = node.Door();
    ASSERT_TRUE(EnterRipRoom(node)) << door.Dump();
    // RIPscrip at the door's start too: no status colours after the query.
    const std::string start =
        "\x1b[0;30m\r\n\x1b[!\x1b[6n\r\n"
        "\x1b[32m"
        "\x1b[2J\x1b[2J"
        "\x1b[0;30m\r\n\x1b[!\x1b[6n\r\n";
    EXPECT_EQ(Escaped(door.Bytes(Side::kCaller).substr(0, start.size())), Escaped(start));
    const std::vector<FileQuestion> questions = door.Questions();
    auto asked = [&](std::string_view name) {
        return std::any_of(questions.begin(), questions.end(),
                           [&](const FileQuestion& q) { return q.name == name; });
    };
    EXPECT_TRUE(asked("LOGO2.ICN")) << door.Dump();
    EXPECT_FALSE(asked("LOGO2.BMP")) << door.Dump();
    EXPECT_FALSE(asked("comcodes.wav")) << door.Dump();
}

TEST(DoorQuery, ARipscripAnswerIsDetectedAndTheDoorGoesOnWithTheRipscripRoom) {
    TempDir chat = MakeChatDir();
    DoorOptions options = RipOptions('1');
    options.rip_answer = "RIPSCRIP015400";
    ChatNode node(chat, Caller(1), {}, options, SampleMedia());
    DoorProcess& door = node.Door();
    ASSERT_TRUE(EnterRipRoom(node));
    // A RIPscrip terminal gets no status colours after the query.
    std::string expected =
        "\x1b[0;30m\r\n\x1b[!\x1b[6n\r\n"
        "\x1b[32m"
        "\x1b[2J\x1b[2J"
        "\x1b[0;30m\r\n\x1b[!\x1b[6n\r\n";
    std::string bytes = door.Bytes(Side::kCaller);
    EXPECT_EQ(Escaped(bytes.substr(0, expected.size())), Escaped(expected));
    EXPECT_TRUE(EverShown(door.Bytes(Side::kConsole), "Checking for RIPRip Detected"));
    node.Type("rip here");
    EXPECT_TRUE(door.WaitText(Side::kCaller, "rip here")) << door.Dump();
    EXPECT_TRUE(door.WaitFor([](const Terminal&, const Terminal& console) {
        return StatusClock(console.screen).has_value();
    })) << door.Dump();
    EXPECT_TRUE(door.Running());
}

TEST(DoorQuery, ARipscripTerminalLeftInTheAnsiRoomGetsNoRipscripWindowCommands) {
    // A version-2 terminal that answers the start-up query but not the
    // room's: it chats in the ANSI room, where people arriving and leaving
    // send it nothing of RIPscrip.
    TempDir chat = MakeChatDir();
    DoorOptions options;
    options.rip_answer = "RIPSCRIP020000";
    options.rip_answers = 1;
    ChatNode a(chat, Caller(1), {}, options);
    ASSERT_TRUE(a.EnterRoom());
    EXPECT_TRUE(EverShown(a.Door().Bytes(Side::kConsole), "Rip Detected")) << a.Door().Dump();
    {
        ChatNode b(chat, Caller(2));
        ASSERT_TRUE(b.EnterRoom());
        ASSERT_TRUE(a.Door().WaitText(Side::kCaller, "[BOB on node 2]")) << a.Door().Dump();
        b.Door().HangUp();
        ASSERT_TRUE(b.Door().WaitExit()) << b.Door().Dump();
    }
    ASSERT_TRUE(a.Door().WaitFor([](const Terminal& caller, const Terminal&) {
        return !caller.screen.Contains("[BOB on node 2]");
    })) << a.Door().Dump();
    a.Type("still");
    ASSERT_TRUE(a.Door().WaitText(Side::kCaller, "still")) << a.Door().Dump();
    EXPECT_EQ(a.Door().Bytes(Side::kCaller).find("!|"), std::string::npos) << a.Door().Dump();
}

// --- The multitasker line -------------------------------------------------------

TEST(DoorMultitasker, PlainDosWithoutSlashWAndTheNetworkKindWithIt) {
    struct Case {
        std::vector<std::string> args;
        const char* line;
        const char* notLine;
    };
    // The drop file's folder relative to the door directory, where the door runs.
    const Case cases[] = {{{"/N1", "/PDROP"}, "Dos 5.0+ Detected", "Dos 5.0 with Network Detected"},
                          {{"/N1", "/PDROP", "/W"}, "Dos 5.0 with Network Detected", "Dos 5.0+ Detected"}};
    for (const Case& c : cases) {
        TempDir chat = MakeChatDir();
        DoorOptions options;
        options.args = c.args;
        ChatNode node(chat, Caller(1), {}, options);
        DoorProcess& door = node.Door();
        ASSERT_TRUE(door.WaitText(Side::kCaller, "Press ENTER to chat")) << door.Dump();
        EXPECT_TRUE(EverShown(door.Bytes(Side::kConsole), c.line)) << door.Dump();
        EXPECT_FALSE(EverShown(door.Bytes(Side::kConsole), c.notLine));
        EXPECT_EQ(door.Bytes(Side::kCaller).find("Detected"), std::string::npos);
    }
}

}  // namespace
