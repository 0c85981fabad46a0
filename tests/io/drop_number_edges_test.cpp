// Drop-file numbers at the edges of the 32-bit number rule: a reader that
// adds to a field holds the sum at the largest number instead of running over.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "door/io/door_state.h"
#include "door/io/drop/drop_types.h"
#include "door/io/end_program.h"
#include "door/io/run_reset.h"
#include "platform/screen.h"
#include "tests/io/dorinfo_sample.h"
#include "tests/support/door_dir.h"

using door::Door;

namespace {

std::string DorinfoWithGraphics(const std::string& graphics) {
    const std::vector<std::string> lines = door_tests::Dorinfo13(graphics);
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

TEST(DropNumberEdges, DorinfoGraphicsHeldAtTheLargestNumber) {
    struct Case {
        const char* graphics;
        int bbsType;  // 3 QUICK (a 1 is ANSI: one more), 7 RBBS
        int mode;
    };
    const Case cases[] = {
        {"2147483647", 7, 255},  // 2147483647 + 1, held at 2147483647: low 8 bits
        {"2147483647", 3, 255},  // + 2, held the same
        {"2147483646", 3, 255},  // + 2 runs over by one: held
        {"2147483646", 7, 255},  // + 1 is the largest number itself
        {"2147483648", 7, 1},    // not a 32-bit number: 0 + 1
        {"-2147483648", 7, 1},   // the smallest number + 1: low 8 bits 0x01
        {"2", 7, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.graphics) + " type " + std::to_string(c.bbsType));
        door::ResetDoorRun();
        platform::ScreenReset(platform::LocalScreen());
        support::TempDir dir("/tmp/parlour-drop-XXXXXX");
        Door.DropDir = dir.PathWithSlash();
        dir.WriteFile("DORINFO1.DEF", DorinfoWithGraphics(c.graphics));
        Door.BbsType = static_cast<uint8_t>(c.bbsType);
        door::ReadDropFile();
        EXPECT_EQ(Door.GraphicsMode, c.mode);
    }
}

}  // namespace
