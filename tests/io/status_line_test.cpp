// The status line and the time budget on a clock the test sets, the sysop's
// function keys, and the clean-up that ends a run.
#include <gtest/gtest.h>

#include "door/io/door_state.h"
#include "door/io/exit_cleanup.h"
#include "door/io/keys.h"
#include "door/io/local_output.h"
#include "door/io/status_line.h"
#include "door/io/sysop_keys.h"
#include "door/io/text_util.h"
#include "door/room/presence_cleanup.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/screen.h"
#include "tests/io/scripted_caller.h"
#include "tests/support/door_dir.h"

using door::Door;
using testing_support::ProgramEnded;

namespace {

constexpr const char* kHelp = " F1=Help Toggel \xB3 F2=Chat \xB3 F7=+5Min \xB3 F8=-5Min \xB3 F10=Eject \xB3";

std::string Row(int row) { return platform::ScreenRowText(platform::LocalScreen(), row); }

// A door run in progress: Alice on node 7, started at 10:00:00 with an hour.
class StatusLine : public testing::Test {
protected:
    void SetUp() override {
        caller_ = testing_support::FreshDoor();
        platform::SetClockSource([this] { return now_; });
        Door.StatusOn = true;
        Door.TimeCheckOn = true;
        Door.MinMinutes = 1;
        Door.FirstName = "ALICE";
        Door.LastName = "SMITH";
        Door.ProgramTitle = "Zenkor Chatter 3.54 ";
        Door.NodeNumber = 7;
        Door.ComPort = 2;
        Door.TimeAllowed = 60;
        Door.StartTime = {10, 0, 0};
        door::SetCleanupStep(
            [this] { return door::RemovePresenceOnWayOut(chat_.PathWithSlash() + "onnow7.dat"); });
    }
    void TearDown() override {
        platform::SetClockSource({});
        platform::SetDelayFunction({});
        door::SetExitHandler({});
        door::SetCleanupStep({});
    }

    // The clock at start + the seconds.
    void After(int seconds) {
        int at = 10 * 3600 + seconds;
        now_ = {at / 3600 % 24, at / 60 % 60, at % 60};
    }
    std::string Clock() { return door::TrimRight(Row(25).substr(73)); }
    // Whether StatusUpdate ended the run (with exit code 0).
    bool Ended() {
        try {
            door::StatusUpdate();
        } catch (const ProgramEnded& end) {
            EXPECT_EQ(end.code, 0);
            return true;
        }
        return false;
    }

    std::shared_ptr<testing_support::ScriptedCaller> caller_;
    platform::ClockTime now_{10, 0, 0};
    support::TempDir chat_ = support::MakeChatDir();
};

TEST_F(StatusLine, NameTitleAndClockOnRow25ForTheSysopOnly) {
    platform::Screen& s = platform::LocalScreen();
    platform::ScreenGotoXY(s, 5, 6);
    door::LocalSetForeground(14);
    After(75);
    door::StatusUpdate();
    std::string title = "Zenkor Chatter 3.54  - Node 7";
    EXPECT_EQ(Row(25).substr(0, 11), "ALICE SMITH");
    EXPECT_EQ(Row(25).substr(40 - title.size() / 2 - 1, title.size()), title);
    EXPECT_EQ(Clock(), "58:45");
    EXPECT_EQ(platform::ScreenAttr(s, 1, 25), 0x17);
    EXPECT_EQ(platform::ScreenAttr(s, 74, 25), 0x17);
    EXPECT_EQ(caller_->sent, "");
    // The text window, cursor and colours are as they were.
    EXPECT_EQ(s.col, 5);
    EXPECT_EQ(s.row, 6);
    EXPECT_EQ(s.winBottom, 24);
    EXPECT_EQ(Door.LocalFore, 14);
    EXPECT_TRUE(s.cursorVisible);
}

TEST_F(StatusLine, ClockShowsMinutesAndTwoDigitSeconds) {
    struct Case {
        int allowed, adjust, elapsed;
        const char* shown;
    };
    const Case cases[] = {
        {30, 0, 75, "28:45"}, {60, 0, 600, "50:00"}, {60, 0, 601, "49:59"}, {30, 0, 29 * 60 - 5, "1:05"},
        {10, 5, 0, "15:00"},  {10, -5, 0, "5:00"},   {120, 0, 0, "120:00"},
    };
    for (const Case& c : cases) {
        Door.TimeAllowed = static_cast<int16_t>(c.allowed);
        Door.TimeAdjust = static_cast<int16_t>(c.adjust);
        After(c.elapsed);
        door::StatusUpdate();
        EXPECT_EQ(Clock(), c.shown) << c.allowed << " + " << c.adjust << " minutes, " << c.elapsed << " s";
    }
}

TEST_F(StatusLine, MinutesLeftCountsOnlyWholeMinutesAndCrossesMidnight) {
    Door.StartTime = {23, 58, 0};
    Door.TimeAllowed = 5;
    struct Case {
        platform::ClockTime now;
        int left;
        bool ended;
    };
    const Case cases[] = {
        {{23, 58, 0}, 5, false}, {{23, 58, 59}, 5, false}, {{23, 59, 0}, 4, false}, {{0, 0, 0}, 3, false},
        {{0, 2, 59}, 1, false},  {{0, 3, 0}, 0, true},     {{0, 10, 0}, -7, true},
    };
    for (const Case& c : cases) {
        now_ = c.now;
        caller_->sent.clear();
        door::ExitCleanupReset();
        EXPECT_EQ(door::MinutesLeft(), c.left) << c.now.hour << ":" << c.now.minute << ":" << c.now.second;
        EXPECT_EQ(Ended(), c.ended) << c.now.hour << ":" << c.now.minute << ":" << c.now.second;
        if (c.ended) {
            EXPECT_EQ(caller_->sent, "\a");
        }
    }
}

TEST_F(StatusLine, F1ShowsTheHelpUntilTheRefreshAfterTheSecondF1) {
    door::StatusUpdate();
    EXPECT_EQ(door::SysopFunctionKey(1), 0);
    EXPECT_EQ(door::TrimRight(Row(25)), kHelp);
    EXPECT_TRUE(Door.HelpShown);
    // Refreshes bring the clock back beside the help and leave the help.
    After(1);
    door::StatusUpdate();
    EXPECT_EQ(Row(25).substr(0, std::string(kHelp).size()), kHelp);
    EXPECT_EQ(Clock(), "59:59");

    EXPECT_EQ(door::SysopFunctionKey(1), 0);
    EXPECT_FALSE(Door.HelpShown);
    EXPECT_EQ(door::TrimRight(Row(25)), kHelp);
    After(2);
    door::StatusUpdate();
    EXPECT_EQ(Row(25).substr(0, 12), "ALICE SMITH ");
    EXPECT_EQ(Row(25).find("F1=Help"), std::string::npos);
    EXPECT_EQ(Clock(), "59:58");
    EXPECT_EQ(caller_->sent, "");
}

TEST_F(StatusLine, F7AndF8MoveTheTimeByFiveMinutesAndMayGoBelowZero) {
    door::SysopFunctionKey(7);
    EXPECT_EQ(Door.TimeAdjust, 5);
    door::StatusUpdate();
    EXPECT_EQ(Clock(), "65:00");
    for (int i = 0; i < 3; ++i) door::SysopFunctionKey(8);
    EXPECT_EQ(Door.TimeAdjust, -10);
    // Other function keys do nothing.
    for (int n : {3, 4, 5, 6, 9}) EXPECT_EQ(door::SysopFunctionKey(n), 0);
    EXPECT_EQ(Door.TimeAdjust, -10);
    EXPECT_EQ(door::MinutesLeft(), 50);
}

TEST_F(StatusLine, F8PastTheTimeLeftEndsTheRunAtTheNextRefreshWithTheBell) {
    Door.TimeAllowed = 10;
    After(4 * 60);
    EXPECT_FALSE(Ended());
    door::SysopFunctionKey(8);
    EXPECT_FALSE(Ended());  // one minute left is still enough
    EXPECT_EQ(Clock(), "1:00");
    door::SysopFunctionKey(8);
    EXPECT_EQ(caller_->sent, "");
    EXPECT_TRUE(Ended());
    EXPECT_EQ(caller_->sent, "\a");
    EXPECT_NE(platform::ScreenRowText(platform::LocalScreen(), 1).find("CLEANING UP...  CLEANING PORT :2"),
              std::string::npos);
    EXPECT_TRUE(platform::LocalScreen().cursorVisible);
}

TEST_F(StatusLine, WithTheStatusLineOffThereIsNoClockAndNoTimeUp) {
    struct Case {
        bool statusOn;
        bool ended;
    };
    for (Case c : {Case{false, false}, Case{true, true}}) {
        SetUp();
        Door.StatusOn = c.statusOn;
        Door.TimeAllowed = 0;
        After(10 * 60);
        caller_->Type("k");
        bool ended = false;
        try {
            EXPECT_EQ(door::WaitKey(), 'k');
        } catch (const ProgramEnded&) {
            ended = true;
        }
        EXPECT_EQ(ended, c.ended) << "status " << c.statusOn;
        if (!c.statusOn) {
            EXPECT_EQ(door::TrimRight(Row(25)), "");
            EXPECT_EQ(caller_->sent, "");
        }
    }
}

TEST_F(StatusLine, CleanUpRemovesThePresenceFileOrSaysThereIsNothingToDo) {
    struct Case {
        bool present;
        bool end;
    };
    for (Case c : {Case{true, false}, Case{false, false}, Case{true, true}, Case{false, true}}) {
        platform::ScreenReset(platform::LocalScreen());
        door::ExitCleanupReset();
        // The room creates its file in upper case; the clean-up asks for ".dat".
        if (c.present) chat_.WriteFile("ONNOW7.DAT", "ALICE on node 7\r\n50\r\n");
        chat_.WriteFile("ONNOW8.DAT", "BOB on node 8\r\n50\r\n");
        bool ended = false;
        try {
            door::ExitCleanup(c.end);
        } catch (const ProgramEnded& end) {
            EXPECT_EQ(end.code, 0);
            ended = true;
        }
        EXPECT_EQ(ended, c.end);
        EXPECT_EQ(door::TrimRight(Row(1)), "CLEANING UP...  CLEANING PORT :2");
        EXPECT_EQ(door::TrimRight(Row(2)), c.present ? "" : "NOTHING to DO!");
        EXPECT_EQ(chat_.List(), std::vector<std::string>{"ONNOW8.DAT"});
        EXPECT_EQ(caller_->sent, "");
    }
}

}  // namespace
