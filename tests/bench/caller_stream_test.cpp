// The benchmark's reading of a caller's stream: what is text (typing shows
// as the letters typed) and where the RIPscrip queries and the cursor
// position queries behind them are, as the door's own output sends them.
// Final bytes of escape sequences are letters too ('f', 'H', 'm', 'K', 'J')
// and must never count as typing.
#include "bench/caller_stream.h"

#include <gtest/gtest.h>

#include <string>

namespace bench {
namespace {

struct StreamCase {
    const char* name;
    std::string bytes;
    std::string text;  // text outside escape sequences
    int queries = 0;
    int positions = 0;  // cursor position queries
};

class CallerStreamTest : public testing::TestWithParam<StreamCase> {};

TEST_P(CallerStreamTest, ReadsTheStream) {
    const StreamCase& c = GetParam();
    CallerStream stream;
    std::string text;
    int queries = 0, positions = 0;
    for (char b : c.bytes) {
        const StreamEvent e = stream.Feed(static_cast<uint8_t>(b));
        if (e.text) text += e.ch;
        if (e.query) ++queries;
        if (e.position) ++positions;
    }
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(queries, c.queries);
    EXPECT_EQ(positions, c.positions);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CallerStreamTest,
    testing::Values(
        // A typed letter as the room draws it: colour, position, the letter.
        StreamCase{"Typed", "\x1b[1;32m\x1b[14;2fa", "a"},
        StreamCase{"SeveralAfterOnePosition", "\x1b[3;9fabc", "abc"},
        StreamCase{"FinalBytesAreNotText", "\x1b[2J\x1b[Kq\x1b[1;33mr\x1b[Hx\x1b[12;1fy", "qrxy"},
        StreamCase{"TwoByteEscapes",
                   "\x1b"
                   "7a\x1b"
                   "8",
                   "a"},
        // A window label: the name in shades, one piece per colour.
        StreamCase{"ShadedLabel", "\x1b[12;8f\x1b[0;34m[\x1b[1;36mAL\x1b[0;36mIC\x1b[1;34mE\x1b[0;34m]",
                   "[ALICE]"},
        // The RIPscrip query, then the line end the door sends once it stops waiting.
        StreamCase{"RipQuery", "\x1b[0;30m\r\n\x1b[!\x1b[6n\r\n", "\r\n\r\n", 1, 1},
        StreamCase{"OnlyTheCursorPositionQuery", "\x1b[6n\x1b[16n\x1b[6;1n\x1b[6m", "", 0, 1},
        StreamCase{"NoQueryInsideASequence", "\x1b[1!p", "", 0},
        StreamCase{"EscapeInsideASequenceStartsAnother", "\x1b[12\x1b[4;4fk", "k"}),
    [](const testing::TestParamInfo<StreamCase>& c) { return std::string(c.param.name); });

}  // namespace
}  // namespace bench
