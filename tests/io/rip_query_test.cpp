// The RIPscrip query at door start, against a scripted terminal: which
// answers count as RIPscrip, which version they give, and how much of the
// answer is taken from the line.
#include <gtest/gtest.h>

#include "door/io/door_start.h"
#include "door/io/door_state.h"
#include "door/io/run_reset.h"
#include "platform/screen.h"
#include "tests/io/scripted_caller.h"

using door::Door;
using testing_support::ProgramEnded;

namespace {

constexpr const char* kQuery = "\x1b[0;30m\r\n\x1b[!\r\n";

std::string LocalText() {
    std::string text;
    for (int row = 1; row <= 25; ++row) text += platform::ScreenRowText(platform::LocalScreen(), row);
    return text;
}

struct AnswerCase {
    const char* name;
    std::string answer;  // what the terminal has sent when the door looks
    bool rip;
    char version;      // RipVersion afterwards ('x' as it was before)
    std::string left;  // what is still waiting on the line afterwards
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
    Door.RipVersion = 'x';
    caller->Type(c.answer);
    EXPECT_EQ(door::DetectRip(), c.rip);
    EXPECT_EQ(Door.RipVersion, c.version);
    EXPECT_EQ(std::string(caller->typed.begin(), caller->typed.end()), c.left);
    EXPECT_EQ(caller->sent, kQuery);
    std::string local = LocalText();
    EXPECT_NE(local.find(c.rip ? "Checking for RIPRip Detected" : "Checking for RIP"), std::string::npos);
    if (!c.rip) {
        EXPECT_EQ(local.find("Rip Detected"), std::string::npos);
    }
    EXPECT_EQ(Door.LastKeyRemote, !c.answer.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Answers, RipQuery,
    testing::Values(AnswerCase{"RipscripWithoutATwo", "RIPSCRIP015400", true, '1', ""},
                    AnswerCase{"RipscripWithATwo", "RIPSCRIP025400", true, '2', ""},
                    AnswerCase{"AShortRipAnswerIsWaitedOut", "RIPTERM", true, '1', ""},
                    AnswerCase{"NotStartingWithRip", "ANSI-TERM-OK!!", false, 'x', ""},
                    AnswerCase{"ATwoAloneIsNotRip", "XRIP2", false, 'x', ""},
                    AnswerCase{"LowerCaseIsNotRip", "ripscrip015400", false, 'x', ""},
                    AnswerCase{"NoAnswerAtAll", "", false, 'x', ""},
                    // Fourteen kept bytes end the wait; a RIPscrip answer loses one byte more.
                    AnswerCase{"FourteenBytesThenOneDropped", "RIPSCRIP015400XYZ", true, '1', "YZ"},
                    AnswerCase{"FourteenBytesOfAnotherTerminal", "ANSI-TERM-OK!!XYZ", false, 'x', "XYZ"},
                    // Blanks and returns are not kept (nor counted); a line feed is.
                    AnswerCase{"BlanksAndReturnsAreDropped", " RIP SCRIP\r0154\r00Z", true, '1', ""},
                    AnswerCase{"ALineFeedIsKept", "\nRIPSCRIP015400", false, 'x', "0"}),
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
