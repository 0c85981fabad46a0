// The speed each driver sets the caller's line to, read back from the
// caller's pseudo-terminal: the FOSSIL driver knows a table of rates, the
// UART driver divides its 115200 clock, and both then take the nearest
// speed the line has.
#include <gtest/gtest.h>
#include <termios.h>

#include "tests/support/chat_node.h"

using namespace support;

namespace {

struct SpeedCase {
    const char* name;
    bool fossil;
    const char* rate;  // DOOR.SYS lines 2 and 5
    speed_t speed;
};

void PrintTo(const SpeedCase& c, std::ostream* out) { *out << c.name; }

class LineSpeed : public testing::TestWithParam<SpeedCase> {};

TEST_P(LineSpeed, IsTheDriversRateOnTheNearestLineSpeed) {
    const SpeedCase& c = GetParam();
    TempDir chat = MakeChatDir();
    CallerSpec caller;
    caller.rate = c.rate;
    DoorOptions options;
    std::vector<std::string> extra;
    if (c.fossil) {
        options.caller = CallerLink::kStdioTerminal;
        extra.push_back("FOSSIL");
    }
    ChatNode node(chat, caller, extra, options);
    ASSERT_TRUE(node.Door().WaitText(Side::kCaller, "Press ENTER to chat")) << node.Door().Dump();
    std::optional<unsigned> speed = node.Door().CallerSpeed();
    ASSERT_TRUE(speed);
    EXPECT_EQ(*speed, static_cast<unsigned>(c.speed));
}

INSTANTIATE_TEST_SUITE_P(Rates, LineSpeed,
                         testing::Values(
                             // The divisor of 33600 is 3: 38400.
                             SpeedCase{"Uart33600", false, "33600", B38400},
                             // Divisor 1: the full clock.
                             SpeedCase{"Uart76800", false, "76800", B115200},
                             // Divisor 8 gives 14400, as near to 9600 as to 19200: the faster.
                             SpeedCase{"Uart14400", false, "14400", B19200},
                             SpeedCase{"Uart2400", false, "2400", B2400},
                             // Held at 300 first.
                             SpeedCase{"Uart0", false, "0", B300},
                             // Not in the FOSSIL table: 19200.
                             SpeedCase{"Fossil0", true, "0", B19200},
                             SpeedCase{"Fossil14400", true, "14400", B19200},
                             SpeedCase{"Fossil115200", true, "115200", B115200},
                             // In the table, between two line speeds: the nearer.
                             SpeedCase{"Fossil76800", true, "76800", B57600}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
