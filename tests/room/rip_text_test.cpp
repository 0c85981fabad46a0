// Text from outside inside a RIPscrip command: escaped as RIPscrip defines,
// so a name can never end a command or start one of its own.
#include <gtest/gtest.h>

#include "door/room/rip/rip_line.h"

namespace {

TEST(RipText, BackslashBangAndBarAreEscapedAndControlsLeftOut) {
    struct Case {
        const char* text;
        const char* safe;
    };
    const Case cases[] = {
        {"Test Harbour BBS", "Test Harbour BBS"},
        {"Party Line!", "Party Line\\!"},
        {"A|1K", "A\\|1K"},
        {"C:\\BBS\\", "C:\\\\BBS\\\\"},  // a backslash at the end would continue the line
        {"two\r\n!|1K", "two\\!\\|1K"},  // a line end would start a command of its own
        {"esc\x1b[2J", "esc[2J"},
        {"\xC9\xCD high bytes stay", "\xC9\xCD high bytes stay"},
    };
    for (const Case& c : cases) EXPECT_EQ(door::RipText(c.text), c.safe) << c.text;
}

TEST(RipText, ALabelCannotStartAButtonsHostCommand) {
    EXPECT_EQ(door::RipLabel("BOB "), "BOB ");
    EXPECT_EQ(door::RipLabel("X<>/X^M"), "X< >/X^M");
    EXPECT_EQ(door::RipLabel("<><>"), "< >< >");
    EXPECT_EQ(door::RipLabel("a|b"), "a\\|b");
}

TEST(RipText, AQueryLineIsBangBarOneEscapeAndFourNoughts) {
    EXPECT_EQ(door::RipQuery("$SMF$"),
              "!|1\x1b"
              "0000$SMF$");
}

}  // namespace
