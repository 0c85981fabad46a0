// The reply to the RIPscrip query and the cursor position query behind it,
// read byte by byte with polls as time: which answer it holds, which
// version that gives, and when the door stops reading.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "door/io/rip_answer.h"

namespace {

using door::kRipReplyQuietPolls;

TEST(RipAnswer, VersionFromTheVersionDigits) {
    struct Case {
        const char* kept;
        bool rip;
        char version;
    };
    const Case cases[] = {
        {"RIPSCRIP015400", true, '1'},
        // A vendor code of 2 is no version 2.
        {"RIPSCRIP015420", true, '1'},
        {"RIPSCRIP015402", true, '1'},
        {"RIPSCRIP020000", true, '2'},
        {"RIPSCRIP030001", true, '2'},
        {"RIPSCRIP100000", true, '2'},
        {"RIPSCRIP00", true, '1'},
        // Without two digits after RIPSCRIP a 2 anywhere is version 2.
        {"RIPSCRIP2", true, '2'},
        {"RIPSCRIPX2", true, '2'},
        {"RIPTERM2", true, '2'},
        {"RIPTERM", true, '1'},
        {"RIPSCRIP", true, '1'},
        {"ANSI-TERM-2", false, 0},
        {"ripscrip020000", false, 0},
        {"", false, 0},
    };
    for (const Case& c : cases) {
        door::RipAnswer answer = door::ReadRipAnswer(c.kept);
        EXPECT_EQ(answer.rip, c.rip) << c.kept;
        EXPECT_EQ(answer.version, c.version) << c.kept;
    }
}

// Bytes that arrive after so many quiet polls.
struct Arrival {
    int quietBefore;
    std::string bytes;
};

struct ReplyCase {
    const char* name;
    std::vector<Arrival> arrivals;
    std::string kept;  // the answer as read
    // Quiet polls after the last arrival until the reading stops: 0 at
    // once, -1 never (the query waits its whole time).
    int quietToEnd;
};

void PrintTo(const ReplyCase& c, std::ostream* out) { *out << c.name; }

class RipReplyRules : public testing::TestWithParam<ReplyCase> {};

constexpr int kQuiet = kRipReplyQuietPolls;

TEST_P(RipReplyRules, Reply) {
    const ReplyCase& c = GetParam();
    door::RipReply reply;
    for (const Arrival& a : c.arrivals) {
        for (int i = 0; i < a.quietBefore; ++i) {
            ASSERT_FALSE(door::RipReplyEnded(reply)) << "ended before bytes that belong to it";
            door::QuietRipReplyPoll(reply);
        }
        for (char b : a.bytes) {
            ASSERT_FALSE(door::RipReplyEnded(reply)) << "ended before its last byte";
            door::FeedRipReply(reply, static_cast<uint8_t>(b));
        }
    }
    int quiet = 0;
    while (!door::RipReplyEnded(reply) && quiet < door::kRipQueryPolls) {
        door::QuietRipReplyPoll(reply);
        ++quiet;
    }
    EXPECT_EQ(quiet, c.quietToEnd < 0 ? door::kRipQueryPolls : c.quietToEnd);
    std::string kept = reply.kept + reply.held;
    EXPECT_EQ(kept, c.kept);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Replies, RipReplyRules,
    testing::Values(
        // An ANSI terminal: the report alone, and a short wait for an
        // answer that a terminal answering out of order may still send.
        ReplyCase{"AReportAlone", {{0, "\x1b[24;80R"}}, "", kQuiet},
        ReplyCase{"AnAnswerRightAfterTheReport", {{0, "\x1b[1;1R"}, {5, "RIPSCRIP015400"}}, "RIPSCRIP015400", 0},
        ReplyCase{"ARipscripTerminal", {{0, "RIPSCRIP015400\x1b[3;1R"}}, "RIPSCRIP015400", 0},
        ReplyCase{"AShortAnswerEndedByTheReport", {{0, "RIPTERM\x1b[3;1R"}}, "RIPTERM", 0},
        // The answer's line end and the rest of a long answer are drained.
        ReplyCase{"AnAnswerWithCrLf", {{0, "RIPSCRIP015400\r\n\x1b[3;1R"}}, "RIPSCRIP015400", 0},
        ReplyCase{"AnAnswerWithCrLfAndNoReport", {{0, "RIPSCRIP015400\r\n"}}, "RIPSCRIP015400", kQuiet},
        ReplyCase{"SixteenBytes", {{0, "RIPSCRIP01540099"}}, "RIPSCRIP015400", kQuiet},
        ReplyCase{"SixteenBytesSlowly", {{0, "RIPSCRIP015400"}, {kQuiet - 1, "9"}, {kQuiet - 1, "9"}},
                  "RIPSCRIP015400", kQuiet},
        ReplyCase{"FourteenBytesAndNoReport", {{0, "ANSI-TERM-OK!!"}}, "ANSI-TERM-OK!!", kQuiet},
        ReplyCase{"ALineEndAfterAShortAnswer", {{0, "RIPTERM\r\n"}}, "RIPTERM", kQuiet},
        // Blanks and returns are not kept; a line feed before any kept byte is.
        ReplyCase{"BlanksAndReturns", {{0, " RIP SCRIP\r0154\r00\x1b[1;1R"}}, "RIPSCRIP015400", 0},
        ReplyCase{"ALeadingLineFeed", {{0, "\nRIPSCRIP015400"}}, "\nRIPSCRIP01540", kQuiet},
        // Nothing, or an answer cut short: the whole wait, as before.
        ReplyCase{"Nothing", {}, "", -1},
        ReplyCase{"AShortAnswerAlone", {{0, "RIPTERM"}}, "RIPTERM", -1},
        // What only looks like the start of a report is answer bytes.
        ReplyCase{"NotAReport", {{0, "\x1b[12xR"}}, "\x1b[12xR", -1},
        ReplyCase{"AReportWithoutColumn", {{0, "\x1b[12R"}}, "\x1b[12R", -1},
        ReplyCase{"AReportCutShort", {{0, "\x1b[12;"}}, "\x1b[12;", -1},
        ReplyCase{"TooManyDigits", {{0, "\x1b[12345;1R"}}, "\x1b[12345;1R", -1},
        ReplyCase{"AnEscapeAfterAnEscape", {{0, "\x1b\x1b[2;2R"}}, "\x1b", 0}),
    [](const auto& param) { return std::string(param.param.name); });
// clang-format on

}  // namespace
