// The terminal's reply to the door's two start-up questions, sent one
// right after the other: the RIPscrip query "\x1b[!" and the cursor
// position query ESC[6n. A RIPscrip terminal answers the first with
// "RIPSCRIPvvrrvs" (vv the version, rr the revision, v the vendor, s a
// sub-version); nearly every terminal, RIPscrip or not, answers the second
// with a cursor position report ESC [ row ; col R.
//
// The answer is kept as the door has always kept it: blanks and returns
// are dropped, at most 14 bytes are kept. Position reports are never part
// of it. The reply is read poll by poll (time is an input here), so that
// the rules are exact in tests:
// - a position report ends the reply at once when an answer came before it;
// - a report with nothing before it may still be followed by an answer (a
//   terminal that answers the two questions out of order), so the reply
//   ends when the line has stayed quiet for a short while after it;
// - an answer ends with its 14th kept byte or a line end after kept bytes;
//   what follows it (the rest of a long answer, its CR LF, the report) is
//   drained until the report or a short quiet;
// - without either, the query waits its whole time, as it always did.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace door {

constexpr int kRipAnswerKept = 14;
// The query's whole time in polls of 3 ms: the 222 ms pause that came
// before the 667 polls is polled too, so that a reply can end it; a
// terminal that answers nothing waits as long as it always did.
constexpr int kRipQueryPolls = 74 + 667;
// Polls (of 3 ms) the line stays quiet after a report or a complete answer
// before the reply counts as ended: long enough for the rest of an answer
// at 300 bit/s, short enough to cost an ANSI caller little.
constexpr int kRipReplyQuietPolls = 17;

// Whether a byte of the answer is kept.
constexpr bool KeptInRipAnswer(uint8_t byte) { return byte != ' ' && byte != 13; }

struct RipAnswer {
    bool rip = false;
    char version = 0;  // '1' or '2' when rip
};

// An answer that begins with "RIP" is a RIPscrip terminal. Its version is
// read from the two digits after "RIPSCRIP" (02 and above is version 2);
// an answer without them there is version 2 when a "2" stands anywhere in
// it, version 1 otherwise.
RipAnswer ReadRipAnswer(std::string_view kept);

struct RipReply {
    std::string kept;          // the answer as kept
    bool answerEnded = false;  // no byte more belongs to the answer
    bool report = false;       // a cursor position report has been read
    std::string held;          // bytes that may begin a position report
    int quietPolls = 0;        // polls without a byte since the last byte
};

// One byte from the caller.
void FeedRipReply(RipReply& reply, uint8_t byte);
// One poll that found no byte.
void QuietRipReplyPoll(RipReply& reply);
// Whether the door stops reading.
bool RipReplyEnded(const RipReply& reply);
// The answer the reply holds; bytes held for a report that never came
// count as answer bytes.
RipAnswer ReadRipReply(const RipReply& reply);

}  // namespace door
