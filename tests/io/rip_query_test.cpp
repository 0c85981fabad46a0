// The RIPscrip query at door start, against a scripted terminal: which
// answers count as RIPscrip, which version they give, how much of the
// reply is taken from the line, and how long the door reads.
#include <gtest/gtest.h>

#include "door/io/door_start.h"
#include "door/io/door_state.h"
#include "door/io/line_rates.h"
#include "door/io/multitasker.h"
#include "door/io/rip_answer.h"
#include "door/io/run_reset.h"
#include "platform/screen.h"
#include "tests/io/scripted_caller.h"

using door::Door;
using testing_support::ProgramEnded;

namespace {

// Black text, the RIPscrip query and the cursor position query, and the
// line end once the door has stopped reading.
constexpr const char* kQuery = "\x1b[0;30m\r\n\x1b[!\x1b[6n\r\n";

std::string LocalText() {
    std::string text;
    for (int row = 1; row <= 25; ++row) text += platform::ScreenRowText(platform::LocalScreen(), row);
    return text;
}

// How long the query read, in polls of 3 ms.
constexpr int kAtOnce = 0;
constexpr int kAfterAQuiet = door::kRipReplyQuietPolls + 1;  // the poll that read, then the quiet ones
constexpr int kWholeTime = door::kRipQueryPolls;

struct AnswerCase {
    const char* name;
    std::string answer;  // what the terminal has sent when the door looks
    bool rip;
    char version;      // RipVersion afterwards ('x' as it was before)
    std::string left;  // what is still waiting on the line afterwards
    int polls;
    std::string later = "";  // sent once the door has polled 5 times
};

void PrintTo(const AnswerCase& c, std::ostream* out) { *out << c.name; }

class RipQuery : public testing::TestWithParam<AnswerCase> {
protected:
    void TearDown() override {
        platform::SetDelayFunction({});
        door::SetExitHandler({});
    }
};

TEST_P(RipQuery, Answer) {
    const AnswerCase& c = GetParam();
    auto caller = testing_support::FreshDoor();
    int polls = 0;
    platform::SetDelayFunction([&](int ms) {
        if (ms != 3) return;
        if (++polls == 5) caller->Type(c.later);
    });
    Door.RipVersion = 'x';
    caller->Type(c.answer);
    EXPECT_EQ(door::DetectRip(), c.rip);
    EXPECT_EQ(Door.RipVersion, c.version);
    EXPECT_EQ(std::string(caller->typed.begin(), caller->typed.end()), c.left);
    EXPECT_EQ(caller->sent, kQuery);
    EXPECT_EQ(polls, c.polls);
    std::string local = LocalText();
    EXPECT_NE(local.find(c.rip ? "Checking for RIPRip Detected" : "Checking for RIP"), std::string::npos);
    if (!c.rip) {
        EXPECT_EQ(local.find("Rip Detected"), std::string::npos);
    }
    EXPECT_EQ(Door.LastKeyRemote, !c.answer.empty() || !c.later.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Answers, RipQuery,
    testing::Values(
        // A RIPscrip terminal answers both questions: the report ends the reading.
        AnswerCase{"RipscripAndItsReport", "RIPSCRIP015400\x1b[12;1R", true, '1', "", kAtOnce},
        AnswerCase{"RipscripTwoAndItsReport", "RIPSCRIP020000\x1b[12;1R", true, '2', "", kAtOnce},
        // Version 1.54 from a terminal whose vendor code is 2.
        AnswerCase{"AVendorTwoIsVersionOne", "RIPSCRIP015420", true, '1', "", kAfterAQuiet},
        AnswerCase{"RipscripWithoutATwo", "RIPSCRIP015400", true, '1', "", kAfterAQuiet},
        AnswerCase{"RipscripWithATwo", "RIPSCRIP025400", true, '2', "", kAfterAQuiet},
        // The rest of an answer is drained: both queries of a run read the same answer.
        AnswerCase{"AnAnswerEndingInCrLf", "RIPSCRIP015400\r\n", true, '1', "", kAfterAQuiet},
        AnswerCase{"AnAnswerEndingInCrLfAndAReport", "RIPSCRIP015400\r\n\x1b[3;1R", true, '1', "", kAtOnce},
        AnswerCase{"ASixteenByteAnswer", "RIPSCRIP01540000", true, '1', "", kAfterAQuiet},
        AnswerCase{"TheRestOfALongAnswerIsDrained", "RIPSCRIP015400XYZ", true, '1', "", kAfterAQuiet},
        AnswerCase{"FourteenBytesOfAnotherTerminal", "ANSI-TERM-OK!!XYZ", false, 'x', "", kAfterAQuiet},
        // Keys typed after the reply are the caller's.
        AnswerCase{"KeysAfterTheReportStay", "RIPSCRIP015400\x1b[1;1Rhello", true, '1', "hello", kAtOnce},
        // An ANSI terminal: its report alone ends the reading after a short quiet.
        AnswerCase{"AnAnsiTerminalsReport", "\x1b[25;80R", false, 'x', "", kAfterAQuiet},
        // A terminal that reports first and answers a moment later is still RIPscrip.
        AnswerCase{"AReportThenTheAnswer", "\x1b[1;1R", true, '1', "", 5, "RIPSCRIP015400"},
        AnswerCase{"AShortRipAnswerIsWaitedOut", "RIPTERM", true, '1', "", kWholeTime},
        AnswerCase{"AShortRipAnswerEndedByItsReport", "RIPTERM\x1b[1;1R", true, '1', "", kAtOnce},
        AnswerCase{"NotStartingWithRip", "ANSI-TERM-OK!!", false, 'x', "", kAfterAQuiet},
        AnswerCase{"ATwoAloneIsNotRip", "XRIP2", false, 'x', "", kWholeTime},
        AnswerCase{"LowerCaseIsNotRip", "ripscrip015400", false, 'x', "", kAfterAQuiet},
        AnswerCase{"NoAnswerAtAll", "", false, 'x', "", kWholeTime},
        // Blanks and returns are not kept (nor counted); a line feed is.
        AnswerCase{"BlanksAndReturnsAreDropped", " RIP SCRIP\r0154\r00Z", true, '1', "", kAfterAQuiet},
        AnswerCase{"ALineFeedIsKept", "\nRIPSCRIP015400", false, 'x', "", kAfterAQuiet}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(RipQueryRun, LocalModeAsksNothing) {
    auto caller = testing_support::FreshDoor();
    Door.LocalMode = true;
    caller->Type("RIPSCRIP015400");
    EXPECT_FALSE(door::DetectRip());
    EXPECT_EQ(caller->sent, "");
    EXPECT_EQ(caller->typed.size(), 14u);
    EXPECT_EQ(LocalText().find("Checking"), std::string::npos);
    door::SetExitHandler({});
    platform::SetDelayFunction({});
}

TEST(RipQueryRun, TheCarrierLostDuringTheQueryEndsTheRun) {
    auto caller = testing_support::FreshDoor();
    // The carrier goes once the query is out.
    door::Serial().carrierPresent = [caller] { return caller->sent.find("\x1b[!") == std::string::npos; };
    bool ended = false;
    try {
        door::DetectRip();
    } catch (const ProgramEnded& end) {
        EXPECT_EQ(end.code, 0);
        ended = true;
    }
    EXPECT_TRUE(ended);
    EXPECT_NE(LocalText().find("Carrier Dropped, returning to BBS."), std::string::npos);
    door::SetExitHandler({});
    platform::SetDelayFunction({});
}

TEST(FossilRate, CodesForEachRate) {
    struct Case {
        uint32_t rate;
        uint8_t code;
    };
    const Case cases[] = {{300, 0x43},    {600, 0x63},   {1200, 0x83},  {2400, 0xA3},   {4800, 0xC3},
                          {9600, 0xE3},   {19200, 0x03}, {38400, 0x23}, {57600, 0x43},  {76800, 0x63},
                          {115200, 0x83}, {0, 0x03},     {14400, 0x03}, {230400, 0x03}, {110, 0x03}};
    for (const Case& c : cases) EXPECT_EQ(door::FossilRateCode(c.rate), c.code) << c.rate;
}

TEST(Multitasker, LinuxAnswersAsDosFiveOrLater) {
    door::ResetDoorRun();
    door::DetectMultitasker();
    // Kind 5; the door start keeps it only with /W and makes it 6 otherwise.
    EXPECT_EQ(Door.Multitasker, 5);
    EXPECT_EQ(door::MultitaskerName(5), "Dos 5.0 with Network Detected");
    EXPECT_EQ(door::MultitaskerName(6), "Dos 5.0+ Detected");
}

}  // namespace
