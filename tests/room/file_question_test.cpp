// The file question against a scripted terminal: which answers count as
// the door's copy, when the question is asked again, and what the door
// sends meanwhile; and the stamp of a file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "door/io/serial.h"
#include "door/room/rip/file_question.h"
#include "tests/io/scripted_caller.h"

using door::LocalStamp;
using testing_support::ProgramEnded;

namespace {

const LocalStamp kStamp{512, "01/02/95"};
constexpr const char* kHeld = "1.512.01/02/95.10:00:00";

struct MatchCase {
    const char* answer;
    bool matches;
};

TEST(FileAnswer, TheDateBeforeTheFirstSlashAndTheSizeBetweenTheFirstDotsDecide) {
    const MatchCase cases[] = {
        {"1.512.01/02/95.10:00:00", true},
        {"1.512.01/02/95", true},             // no time: still the same copy
        {"1.0512.01/02/95.10:00:00", true},   // the size is a number
        {"1.512.01/03/95.10:00:00", false},   // another day
        {"1.512.01/02/96.10:00:00", false},   // another year
        {"1.511.01/02/95.10:00:00", false},   // another size
        {"1.512x.01/02/95.10:00:00", false},  // not a number
        {"1..01/02/95.10:00:00", false},      // no size
        {"1.512", false},                     // no date
        {"/", false},                         // a slash with nothing before it
        {"1/", false},
        {"1.512.01/02", false},  // the date cut short
        {"1.99999999999999999999999.01/02/95", false},
        {"", false},
    };
    for (const MatchCase& c : cases) EXPECT_EQ(door::AnswerMatches(c.answer, kStamp), c.matches) << c.answer;
}

TEST(FileAnswer, TheStampDateIsMonthDayAndYearInTwoDigitsEach) {
    EXPECT_EQ(door::StampDate(1995, 3, 5), "03/05/95");
    EXPECT_EQ(door::StampDate(2026, 12, 24), "12/24/26");
    EXPECT_EQ(door::StampDate(2000, 1, 1), "01/01/00");
}

struct ExchangeCase {
    const char* name;
    std::vector<std::string> answers;  // each sent with a CR
    bool present;
    int questions;
};
void PrintTo(const ExchangeCase& c, std::ostream* out) { *out << c.name; }

class FileExchange : public testing::TestWithParam<ExchangeCase> {
protected:
    void TearDown() override {
        platform::SetDelayFunction({});
        door::SetExitHandler({});
    }
};

int Count(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

TEST_P(FileExchange, AnswersAndQuestions) {
    const ExchangeCase& c = GetParam();
    auto caller = testing_support::FreshDoor();
    for (const std::string& a : c.answers) caller->Type(a + "\r");
    // One byte more, never asked for: the line drops only when the exchange
    // wants more answers than the terminal gave, which ends the test.
    caller->Type("!");
    door::Serial().carrierPresent = [caller] { return !caller->typed.empty(); };
    bool present = false;
    ASSERT_NO_THROW(present = door::AskTerminalForFile("LOGO2.ICN", kStamp, false)) << caller->sent;
    EXPECT_EQ(present, c.present);
    EXPECT_EQ(Count(caller->sent, "!|1F030000LOGO2.ICN\r\n"), c.questions) << caller->sent;
    EXPECT_EQ(caller->typed.size(), 1u) << "answers left unread";
}

INSTANTIATE_TEST_SUITE_P(
    Answers, FileExchange,
    testing::Values(
        ExchangeCase{"ANoughtAtOnce", {"0"}, false, 1},
        ExchangeCase{"ANoughtWithMoreAfterIt", {"0abc"}, false, 1},
        ExchangeCase{"TheSameCopyTwice", {kHeld, kHeld}, true, 2},
        ExchangeCase{
            "TheSameSizeAnotherDate", {"1.512.01/03/95.10:00:00", "1.512.01/03/95.10:00:00"}, false, 2},
        ExchangeCase{
            "TwoDifferentAnswersAreAskedAgain", {kHeld, "1.511.01/02/95.10:00:00", kHeld, kHeld}, true, 4},
        ExchangeCase{"AQFirstIsAskedAgain", {"Q", kHeld, kHeld}, true, 3},
        ExchangeCase{"AQSecondIsAskedAgain", {kHeld, "xQ", kHeld, kHeld}, true, 4},
        ExchangeCase{"NeitherNoughtNorOneIsAskedAgain", {"2.512.01/02/95", "2.512.01/02/95", "0"}, false, 3},
        ExchangeCase{"NoDotSecondIsAskedAgain", {"12", "12", "0"}, false, 3},
        // The answer is read as a typed line: a backspace takes a byte back.
        ExchangeCase{"ABackspaceIsEdited", {"1.5122\b.01/02/95.10:00:00", kHeld}, true, 2}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(FileExchangeLines, AnIconAsksItsSecondQuestionAfterAnotherBang) {
    for (bool icon : {false, true}) {
        auto caller = testing_support::FreshDoor();
        caller->Type(std::string(kHeld) + "\r" + kHeld + "\r!");
        door::Serial().carrierPresent = [caller] { return !caller->typed.empty(); };
        EXPECT_TRUE(door::AskTerminalForFile("LOGO2.ICN", kStamp, icon));
        const std::string q = "!|1F030000LOGO2.ICN\r\n";
        const std::string echo = std::string(kHeld) + "\r\n";
        EXPECT_EQ(caller->sent, "!|!\r\n" + q + echo + (icon ? "!|!\r\n" : "") + q + echo) << icon;
        platform::SetDelayFunction({});
        door::SetExitHandler({});
    }
}

TEST(FileExchangeLines, AHangUpWhileWaitingEndsTheRun) {
    auto caller = testing_support::FreshDoor();
    caller->Type(kHeld);  // no CR: the line drops in the middle of the answer
    door::Serial().carrierPresent = [caller] { return !caller->typed.empty(); };
    EXPECT_THROW(door::AskTerminalForFile("LOGO2.ICN", kStamp, true), ProgramEnded);
    platform::SetDelayFunction({});
    door::SetExitHandler({});
}

}  // namespace
