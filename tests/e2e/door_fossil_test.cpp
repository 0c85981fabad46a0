// The FOSSIL driver: the caller on the door's standard input and output, as
// a BBS hands over a native door's connection, and the sysop's screen on the
// terminal PARLOUR_CONSOLE names, or on none.
#include <gtest/gtest.h>

#include <csignal>

#include "tests/support/chat_node.h"
#include "tests/support/sysop_console.h"

using namespace support;

namespace {

DoorOptions OnStdio() {
    DoorOptions options;
    options.caller = CallerLink::kStdio;
    return options;
}

// The keyword that selects the driver: FOSSIL sets the line up, XFOSSIL
// leaves it as the BBS set it.
class DoorFossil : public testing::TestWithParam<const char*> {
protected:
    TempDir chat_ = MakeChatDir();
};

TEST_P(DoorFossil, TheRoomWorksAndTheEndOfInputIsTheCarrierLost) {
    ChatNode node(chat_, {}, {GetParam()}, OnStdio());
    DoorProcess& door = node.Door();
    ASSERT_TRUE(node.EnterRoom());
    ASSERT_TRUE(door.WaitFor([&](const Terminal&, const Terminal&) { return chat_.Exists("ONNOW1.DAT"); }))
        << door.Dump();
    node.Type("over stdio");
    EXPECT_TRUE(door.WaitText(Side::kCaller, "over stdio")) << door.Dump();
    EXPECT_EQ(door.RipQueries(), 2);
    // The sysop watches on the named terminal: the room and the status line.
    EXPECT_TRUE(door.WaitText(Side::kConsole, "over stdio")) << door.Dump();
    EXPECT_TRUE(door.WaitFor([](const Terminal&, const Terminal& console) {
        return console.screen.RowText(25).rfind("ALICE SMITH", 0) == 0 && StatusClock(console.screen);
    })) << door.Dump();
    EXPECT_EQ(door.Bytes(Side::kCaller).find("ALICE SMITH"), std::string::npos);

    door.HangUp();
    std::optional<ExitStatus> status = door.WaitExit();
    ASSERT_TRUE(status) << door.Dump();
    EXPECT_EQ(*status, (ExitStatus{0, 0}));
    EXPECT_FALSE(chat_.Exists("ONNOW1.DAT"));
    std::string console = door.Bytes(Side::kConsole);
    EXPECT_TRUE(EverShown(console, "Carrier Dropped, returning to BBS.")) << door.Dump();
    EXPECT_TRUE(EverShown(console, "CLEANING UP...  CLEANING PORT :1")) << door.Dump();
}

// Without a terminal for the sysop the door still runs, and none of the
// local console's output finds its way into the caller's stream.
TEST_P(DoorFossil, WithoutAConsoleNothingLocalReachesTheCaller) {
    DoorOptions options = OnStdio();
    options.env = {{"PARLOUR_CONSOLE", ""}};
    ChatNode node(chat_, {}, {GetParam()}, options);
    DoorProcess& door = node.Door();
    ASSERT_TRUE(node.EnterRoom());
    node.Type("no console");
    EXPECT_TRUE(door.WaitText(Side::kCaller, "no console")) << door.Dump();
    door.Terminate(SIGTERM);
    std::optional<ExitStatus> status = door.WaitExit();
    ASSERT_TRUE(status) << door.Dump();
    EXPECT_EQ(*status, (ExitStatus{0, 0}));
    EXPECT_FALSE(chat_.Exists("ONNOW1.DAT"));

    std::string caller = door.Bytes(Side::kCaller);
    for (const char* local : {"Opening \"DOOR.SYS\".", "Checking for RIP", "Dos 5.0+ Detected", "ALICE SMITH",
                              "- Node 1", "CLEANING UP", "\x1b[?25h", "\x1b[?7"})
        EXPECT_EQ(caller.find(local), std::string::npos) << "\"" << Escaped(local) << "\" reached the caller";
    // The sysop's messages go to standard error as plain lines instead.
    std::string log = door.Bytes(Side::kConsole);
    EXPECT_NE(log.find("CLEANING UP...  CLEANING PORT :1"), std::string::npos) << Escaped(log);
    EXPECT_EQ(log.find("\x1b["), std::string::npos) << Escaped(log);
}

INSTANTIATE_TEST_SUITE_P(Drivers, DoorFossil, testing::Values("FOSSIL", "XFOSSIL"),
                         [](const auto& param) { return std::string(param.param); });

}  // namespace
