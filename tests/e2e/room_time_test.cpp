// The room loop's own time check, on the low 8 bits of the minutes left:
// at two minutes or less the caller is shown "time.clr" and leaves, below six
// minutes row 24 carries a warning once, and time the sysop adds blanks it.
#include <gtest/gtest.h>

#include "tests/support/room_fixture.h"
#include "tests/support/room_traffic.h"

using namespace support;

namespace {

enum class Outcome { kTimeUp, kWarning, kNothing };

struct TimeCase {
    int minutes;  // granted by DOOR.SYS
    Outcome outcome;
};

void PrintTo(const TimeCase& c, std::ostream* out) { *out << c.minutes << " minutes"; }

constexpr const char* kWarningText = " ALICE, you have less than 5 mins remaining here! ";
constexpr const char* kHint = " <<Hit /? for Actions and /X to leave the chatroom! ";
constexpr const char* kF7 = "\x1b[18~";  // the sysop gives five minutes
constexpr const char* kF8 = "\x1b[19~";  // and takes them again

// Row 24 as ShowStatus leaves it: the text in brackets from column 3.
std::string StatusRow(const std::string& text) { return "  [" + text + "]"; }

std::string Trimmed(std::string row) {
    row.erase(row.find_last_not_of(' ') + 1);
    return row;
}

class RoomTime : public RoomFixture, public testing::WithParamInterface<TimeCase> {
protected:
    CallerSpec Alice(int minutes) {
        CallerSpec c = Caller(1);
        c.minutes = minutes;
        return c;
    }

    // Waits until row 24 of the caller's screen reads as the status text.
    bool WaitStatus(ChatNode& node, const std::string& text) {
        bool ok = node.Door().WaitFor([&](const Terminal& caller, const Terminal&) {
            return Trimmed(caller.screen.RowText(24)) == Trimmed(StatusRow(text));
        });
        if (!ok) ADD_FAILURE() << "row 24 is not \"" << StatusRow(text) << "\"\n" << node.Door().Dump();
        return ok;
    }

    // Two echoes one after the other: the loop made whole passes, time check included.
    bool Passes(ChatNode& node) { return Echoes(node, 1, "p") && Echoes(node, 1, "q"); }
};

TEST_P(RoomTime, TheLowEightBitsOfTheMinutesLeftDecide) {
    const TimeCase& c = GetParam();
    if (c.outcome != Outcome::kTimeUp) {
        ChatNode& a = Enter(Alice(c.minutes));
        ASSERT_TRUE(Passes(a));
        std::string shown = c.outcome == Outcome::kWarning ? kWarningText : kHint;
        EXPECT_TRUE(WaitStatus(a, shown));
        EXPECT_EQ(Occurrences(a.Door().Bytes(Side::kCaller), "less than 5 mins"),
                  c.outcome == Outcome::kWarning ? 1u : 0u);
        EXPECT_TRUE(chat_.Exists("ONNOW1.DAT"));
        return;
    }

    // Time is up on the first pass of the loop, right after the room is drawn.
    ChatNode& a = Start(Alice(c.minutes));
    ASSERT_TRUE(a.Door().WaitText(Side::kCaller, "Press ENTER to chat")) << a.Door().Dump();
    a.Type("\r");
    ASSERT_TRUE(a.Door().WaitText(Side::kCaller, "YOUR TIME IS UP")) << a.Door().Dump();
    EXPECT_TRUE(a.Door().WaitFor([&](const Terminal&, const Terminal&) {
        return !chat_.Exists("ONNOW1.DAT");
    })) << "the presence file stays";
    // The wait for a key after "time.clr" ends by itself (5001 polls).
    ASSERT_TRUE(a.Door().WaitText(Side::kCaller, "GOODBYE PAGE", milliseconds(120000))) << a.Door().Dump();
    std::string bytes = a.Door().Bytes(Side::kCaller);
    EXPECT_LT(bytes.find("<<Hit /?"), bytes.find("YOUR TIME IS UP")) << "the room was not entered first";
    EXPECT_LT(bytes.find("YOUR TIME IS UP"), bytes.find("GOODBYE PAGE"));
    EXPECT_TRUE(a.Door().WaitText(Side::kCaller, "Norma Vance,"));
    a.Type(" ");
    auto status = a.Door().WaitExit();
    ASSERT_TRUE(status) << a.Door().Dump();
    EXPECT_EQ(status->code, 0);
    EXPECT_TRUE(a.Door().WaitText(Side::kCaller, "Returning you BBS..."));
    EXPECT_FALSE(chat_.Exists("ONNOW1.DAT"));
}

// 258 reads as 2 and 261 as 5 in eight bits; 262 reads as 6.
INSTANTIATE_TEST_SUITE_P(Minutes, RoomTime,
                         testing::Values(TimeCase{2, Outcome::kTimeUp}, TimeCase{258, Outcome::kTimeUp},
                                         TimeCase{3, Outcome::kWarning}, TimeCase{5, Outcome::kWarning},
                                         TimeCase{261, Outcome::kWarning}, TimeCase{6, Outcome::kNothing},
                                         TimeCase{262, Outcome::kNothing}, TimeCase{60, Outcome::kNothing}),
                         [](const testing::TestParamInfo<TimeCase>& param) {
                             return std::to_string(param.param.minutes) + "Minutes";
                         });

using RoomTimeAdjust = RoomTime;

TEST_F(RoomTimeAdjust, TimeTheSysopAddsBlanksTheWarningAndTakingItShowsItAgain) {
    ChatNode& a = Enter(Alice(5));
    ASSERT_TRUE(WaitStatus(a, kWarningText));
    a.Door().SendConsole(kF7);  // ten minutes left
    EXPECT_TRUE(WaitStatus(a, std::string(73, ' ')));
    ASSERT_TRUE(Passes(a));
    a.Door().SendConsole(kF8);  // five again
    EXPECT_TRUE(WaitStatus(a, kWarningText));
    ASSERT_TRUE(Passes(a));
    EXPECT_EQ(Occurrences(a.Door().Bytes(Side::kCaller), "less than 5 mins"), 2u);
}

}  // namespace
