// The small text helpers and the open-mode table.
#include <gtest/gtest.h>

#include "door/io/door_state.h"
#include "door/io/share_mode.h"
#include "door/io/text_util.h"

namespace {

TEST(TextHelpers, TrimPadAndUpperCase) {
    EXPECT_EQ(door::PadTo("abc", 5), "abc  ");
    EXPECT_EQ(door::PadTo("abcdef", 4), "abcd");
    EXPECT_EQ(door::PadTo("abc", 0), "");
    EXPECT_EQ(door::PadTo("abc", -3), "");
    EXPECT_EQ(door::TrimRight("  a  "), "  a");
    EXPECT_EQ(door::TrimRight("   "), "");
    EXPECT_EQ(door::TrimRight("a\t"), "a\t");
    EXPECT_EQ(door::UpperCase("abz AZ 09 \x81\xe4{"), "ABZ AZ 09 \x81\xe4{");
}

TEST(ShareModes, OpenModeBytesAndOutOfRangeKinds) {
    struct Case {
        int kind;
        uint8_t byte;
    };
    const Case cases[] = {{0, 0x20}, {1, 0x11}, {2, 0x02}, {3, 0x40}, {4, 0x41}};
    for (const Case& c : cases) {
        door::SetShareMode(c.kind);
        EXPECT_EQ(door::Door.OpenModeByte, c.byte) << c.kind;
    }
    door::SetShareMode(5);
    door::SetShareMode(-1);
    EXPECT_EQ(door::Door.OpenModeByte, 0x41);
}

}  // namespace
