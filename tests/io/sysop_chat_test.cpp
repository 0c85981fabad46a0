// The sysop's chat with the caller on rows 19-24, read back from the
// caller's byte stream as the caller's terminal shows it just before the
// chat ends and clears its rows.
#include <gtest/gtest.h>

#include <map>

#include "door/io/door_state.h"
#include "door/io/sysop_chat.h"
#include "door/io/sysop_keys.h"
#include "door/io/text_util.h"
#include "platform/console.h"
#include "platform/screen.h"
#include "tests/io/scripted_caller.h"
#include "tests/support/vterm_screen.h"

using door::Door;

namespace {

constexpr const char* kBanner = " The SYSOP wants to chat with you.       [ESC] to exit.";
constexpr const char* kMark = "\u00bb";  // the prompt mark 0xAF

class SysopChat : public testing::Test {
protected:
    void SetUp() override {
        caller_ = testing_support::FreshDoor();
        Door.CurFore = 7;
        Door.CurBack = 0;
    }
    void TearDown() override {
        platform::SetDelayFunction({});
        door::SetExitHandler({});
        platform::ConsoleDiscardKeys();
    }

    // Runs the chat through F2 and returns the key it leaves for the key wait.
    uint8_t Chat() {
        uint8_t key = door::SysopFunctionKey(2);
        EXPECT_FALSE(Door.InSysopChat);
        return key;
    }

    // The caller's screen before the chat's last step, which clears rows
    // 19-24 from column 1 (after the echo of ESC and the colour reset).
    void ScreenBeforeTheEnd() {
        const std::string& sent = caller_->sent;
        size_t clear = sent.rfind("\x1b[19;1f");
        ASSERT_NE(clear, std::string::npos);
        screen_.FeedCp437(sent.substr(0, clear));
        // After it: rows 19-24 cleared, nothing else.
        std::string tail = sent.substr(clear);
        for (int row = 19; row <= 24; ++row)
            EXPECT_NE(tail.find("\x1b[" + std::to_string(row) + ";1f\x1b[K"), std::string::npos) << row;
    }
    std::string Row(int row) { return door::TrimRight(screen_.RowText(row)); }

    std::shared_ptr<testing_support::ScriptedCaller> caller_;
    support::VtermScreen screen_;
};

TEST_F(SysopChat, BannerPromptAndTheKeyThreeAfterEscape) {
    caller_->Type("\x1b");
    EXPECT_EQ(Chat(), 3);
    ScreenBeforeTheEnd();
    EXPECT_EQ(Row(19), kBanner);
    support::ScreenCell banner = screen_.Cell(1, 19);
    EXPECT_EQ(support::MeantForeground(banner), 0);
    EXPECT_EQ(banner.bg, 6);
    EXPECT_EQ(screen_.Cell(60, 19).bg, 6);  // the row is brown to its end
    EXPECT_EQ(Row(20), kMark);
    for (int row = 21; row <= 24; ++row) EXPECT_EQ(Row(row), "") << row;
    EXPECT_EQ(caller_->sent.substr(0, 7), "\x1b[19;1f");
    // Locally too the chat's rows are empty afterwards, in light grey on black.
    for (int row = 19; row <= 24; ++row)
        EXPECT_EQ(door::TrimRight(platform::ScreenRowText(platform::LocalScreen(), row)), "") << row;
    EXPECT_EQ(Door.LocalFore, 7);
    EXPECT_EQ(Door.LocalBack, 0);
}

TEST_F(SysopChat, F2DuringTheChatIsIgnored) {
    // The sysop presses F2 again in the chat, types a letter, then ESC.
    platform::ConsoleInjectKeys(std::string("\0\x3c", 2) + "a\x1b");
    EXPECT_EQ(Chat(), 3);
    const std::string& sent = caller_->sent;
    EXPECT_EQ(sent.find(kBanner), sent.rfind(kBanner));
    ScreenBeforeTheEnd();
    EXPECT_EQ(Row(20), std::string(kMark) + "a");

    // F2 while the chat runs (its key waits serve the function keys) does nothing.
    caller_->sent.clear();
    Door.InSysopChat = true;
    EXPECT_EQ(door::SysopFunctionKey(2), 0);
    EXPECT_TRUE(Door.InSysopChat);
    EXPECT_EQ(caller_->sent, "");
}

TEST_F(SysopChat, TheCallerTypesInYellowAndTheSysopInLightCyan) {
    // Each poll takes the caller's key first, so "c" comes before the sysop's "s".
    caller_->Type("c");
    platform::ConsoleInjectKeys("s\x1b");
    Chat();
    ScreenBeforeTheEnd();
    EXPECT_EQ(Row(20), std::string(kMark) + "cs");
    EXPECT_EQ(support::MeantForeground(screen_.Cell(2, 20)), 14);
    EXPECT_EQ(support::MeantForeground(screen_.Cell(3, 20)), 11);
}

// What the caller types (then ESC) and the chat rows it leaves, row by row.
struct TypingCase {
    const char* name;
    std::string keys;
    std::map<int, std::string> rows;  // rows 19-24 not named are empty
};

void PrintTo(const TypingCase& c, std::ostream* out) { *out << c.name; }

class SysopChatTyping : public SysopChat, public testing::WithParamInterface<TypingCase> {};

TEST_P(SysopChatTyping, RowsAsTheCallerSeesThem) {
    const TypingCase& c = GetParam();
    caller_->Type(c.keys + "\x1b");
    Chat();
    ScreenBeforeTheEnd();
    for (int row = 19; row <= 24; ++row) {
        auto it = c.rows.find(row);
        EXPECT_EQ(Row(row), it == c.rows.end() ? "" : it->second) << "row " << row;
    }
}

const std::string kMarkText = kMark;

INSTANTIATE_TEST_SUITE_P(
    Cases, SysopChatTyping,
    testing::Values(
        // "hello " leaves the wrap column at 8; the word reaches column 76
        // after 68 letters and moves to the next line whole.
        TypingCase{"LongWordMovesToTheNextLine",
                   "hello " + std::string(70, 'w'),
                   {{19, kBanner}, {20, kMarkText + "hello"}, {21, std::string(70, 'w')}}},
        // A word without a blank in front of it just goes on in the next line.
        TypingCase{"WordWithoutABlankBreaksAtColumn76",
                   std::string(80, 'x'),
                   {{19, kBanner}, {20, kMarkText + std::string(74, 'x')}, {21, std::string(6, 'x')}}},
        TypingCase{"BackspaceRubsOut", "ab\bc", {{19, kBanner}, {20, kMarkText + "ac"}}},
        // Return goes on from row 20 to 24, restarting at 22 and then at 19
        // over the banner.
        TypingCase{
            "ReturnsFillTheRowsAndStartAgain",
            "a\rb\rc\rd\re\rf",
            {{19, kMarkText + "f"}, {22, kMarkText + "c"}, {23, kMarkText + "d"}, {24, kMarkText + "e"}}}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
