// Output routing to the caller and the local console, and text screens.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "door/io/door_state.h"
#include "door/io/output.h"
#include "door/io/text_screen.h"
#include "platform/console.h"
#include "platform/screen.h"
#include "tests/io/scripted_caller.h"

using door::Door;

namespace {

std::string Row(int row) { return platform::ScreenRowText(platform::LocalScreen(), row); }

TEST(Output, TextGoesToTheCallerAndTheLocalScreen) {
    auto caller = testing_support::FreshDoor();
    door::SendText("Hi");
    door::SendLine(" there");
    door::SendText("x");
    EXPECT_EQ(caller->TakeSent(), "Hi there\r\nx");
    EXPECT_EQ(Row(1).substr(0, 8), "Hi there");
    EXPECT_EQ(Row(2).substr(0, 1), "x");
}

TEST(Output, GotoClearAndEraseSequences) {
    auto caller = testing_support::FreshDoor();
    door::GotoXY(5, 20);
    EXPECT_EQ(caller->TakeSent(), "\x1b[20;5f");
    EXPECT_EQ(platform::LocalScreen().col, 5);
    EXPECT_EQ(platform::LocalScreen().row, 20);
    door::ClearToEol();
    EXPECT_EQ(caller->TakeSent(), "\x1b[K");
    door::ClearScreen();
    EXPECT_EQ(caller->TakeSent(), "\x1b[2J");
    // Row 25 is the status line: the local cursor does not go there, the caller's does.
    door::GotoXY(1, 25);
    EXPECT_EQ(caller->TakeSent(), "\x1b[25;1f");
    EXPECT_EQ(platform::LocalScreen().row, 1);
}

TEST(Output, LocalModeSendsNothingToTheSerialPort) {
    auto caller = testing_support::FreshDoor();
    Door.LocalMode = true;
    caller->carrier = false;  // no carrier test either
    door::SendText("abc");
    door::SendLine("d");
    door::GotoXY(3, 3);
    door::ClearToEol();
    door::ClearScreen();
    door::SendChar('z');
    EXPECT_EQ(caller->TakeSent(), "");
    EXPECT_EQ(Row(1).substr(0, 1), "z");
}

TEST(Output, SendRawWithoutCarrierEndsTheRun) {
    auto caller = testing_support::FreshDoor();
    caller->carrier = false;
    EXPECT_THROW(door::SendText("x"), testing_support::ProgramEnded);
    EXPECT_EQ(caller->TakeSent(), "");
}

TEST(Output, LocalScreenOffDrawsOnlyTheBanner) {
    auto caller = testing_support::FreshDoor();
    Door.LocalScreenOff = true;
    Door.ProgramTitle = "Zenkor Chatter 3.54 ";
    door::ClearScreen();
    door::SendText("hidden");
    EXPECT_EQ(caller->TakeSent(), "\x1b[2Jhidden");
    EXPECT_EQ(Row(10).substr(29, 20), "Zenkor Chatter 3.54 ");
    EXPECT_EQ(Row(12).substr(25, 29), "Local screen mode turned off.");
    EXPECT_EQ(Row(1), std::string(80, ' '));
    // The cursor still moves by the text's length.
    EXPECT_EQ(platform::LocalScreen().col, 7);
    // The banner is in the status colours.
    EXPECT_EQ(platform::ScreenAttr(platform::LocalScreen(), 31, 10), 0x17);
}

TEST(Output, LocalTextNeverScrollsTheStatusRow) {
    auto caller = testing_support::FreshDoor();
    platform::Screen& s = platform::LocalScreen();
    s.mem[(24 * 80) * 2] = 'S';
    for (int i = 0; i < 30; ++i) door::SendLine("line");
    EXPECT_EQ(platform::ScreenChar(s, 1, 25), 'S');
}

class TextScreens : public testing::Test {
protected:
    void SetUp() override {
        caller = testing_support::FreshDoor();
        dir = std::filesystem::temp_directory_path() /
              ("parlour-text-" + std::to_string(::getpid()) + "-" +
               testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
        old = std::filesystem::current_path();
        std::filesystem::current_path(dir);
    }
    void TearDown() override {
        std::filesystem::current_path(old);
        std::filesystem::remove_all(dir);
    }
    void Write(const std::string& name, const std::string& bytes) {
        std::ofstream(dir / name, std::ios::binary) << bytes;
    }
    std::shared_ptr<testing_support::ScriptedCaller> caller;
    std::filesystem::path dir, old;
};

TEST_F(TextScreens, ExtensionFollowsTheTerminal) {
    struct Case {
        int mode;
        std::vector<std::string> files;
        std::string shown;
    };
    const Case cases[] = {
        {5, {"NEWS.RIP", "NEWS.ANS", "NEWS"}, "rip"},
        {5, {"NEWS.ASC", "NEWS"}, "asc"},
        {4, {"NEWS.RIP", "NEWS.MUS"}, "mus"},
        {3, {"NEWS.RIP", "NEWS.ANS", "NEWS.ASC"}, "ans"},
        {3, {"NEWS.RIP", "NEWS"}, "bare"},
        {1, {"NEWS.ANS", "NEWS"}, "bare"},
    };
    const std::map<std::string, std::string> content = {
        {"NEWS.RIP", "rip"}, {"NEWS.MUS", "mus"}, {"NEWS.ANS", "ans"}, {"NEWS.ASC", "asc"}, {"NEWS", "bare"}};
    for (const Case& c : cases) {
        for (auto& e : std::filesystem::directory_iterator(dir)) std::filesystem::remove(e);
        for (auto& f : c.files) Write(f, content.at(f));
        Door.GraphicsMode = static_cast<uint8_t>(c.mode);
        caller->TakeSent();
        door::ShowTextFile("NEWS");
        EXPECT_EQ(caller->TakeSent(), c.shown) << "graphics mode " << c.mode;
    }
}

TEST_F(TextScreens, NameWithADotIsUsedAsGiven) {
    Write("NEWS.TXT", "txt");
    Write("NEWS.TXT.ANS", "wrong");
    Door.GraphicsMode = 3;
    door::ShowTextFile("news.txt");
    EXPECT_EQ(caller->TakeSent(), "txt");
}

TEST_F(TextScreens, MissingFileIsReported) {
    Door.GraphicsMode = 3;
    door::ShowTextFile("time.clr");
    EXPECT_EQ(caller->TakeSent(), "File time.clr missing - please inform sysop\r\n");
    EXPECT_FALSE(Door.LocalAnsi);
}

TEST_F(TextScreens, AnsiIsDrawnLocallyAndStopsAtCtrlZ) {
    Write("PAGE.ANS",
          "\x1b[1;33mHi\x1b[0m\r\nthere\x1a"
          "SAUCE00");
    Door.GraphicsMode = 3;
    Door.CurFore = 14;  // stale after the file's own colours
    door::ShowTextFile("PAGE");
    EXPECT_EQ(caller->TakeSent(), "\x1b[1;33mHi\x1b[0m\r\nthere\x1b[0m");
    const platform::Screen& s = platform::LocalScreen();
    EXPECT_EQ(platform::ScreenChar(s, 1, 1), 'H');
    EXPECT_EQ(platform::ScreenAttr(s, 1, 1) & 0x0F, 14);
    EXPECT_EQ(Row(2).substr(0, 5), "there");
    EXPECT_FALSE(Door.LocalAnsi);
}

TEST_F(TextScreens, CtrlCStopsTheFileAndPurges) {
    Write("LONG.ANS", std::string(5000, 'x'));
    Door.GraphicsMode = 3;
    caller->Type("\x03");
    door::ShowTextFile("LONG");
    EXPECT_EQ(caller->TakeSent(), "\r\n");
    EXPECT_EQ(caller->purges, 1);
}

TEST_F(TextScreens, CtrlSPausesUntilTheNextKey) {
    Write("LONG.ANS", "abc");
    Door.GraphicsMode = 3;
    caller->Type(
        "\x13"
        "q");
    door::ShowTextFile("LONG");
    EXPECT_EQ(caller->TakeSent(), "abc");
    caller->Type("\x13\x0b");
    door::ShowTextFile("LONG");
    EXPECT_EQ(caller->TakeSent(), "\r\n");
}

TEST_F(TextScreens, BinaryAndHugeLinesPassThrough) {
    std::string binary;
    for (int i = 0; i < 256; ++i)
        if (i != 26) binary += static_cast<char>(i);
    binary += std::string(100 * 1024, 'L');
    Write("BIN.ANS", binary);
    Door.GraphicsMode = 3;
    door::ShowTextFile("BIN");
    std::string sent = caller->TakeSent();
    EXPECT_EQ(sent.substr(0, binary.size()), binary);
    const platform::Screen& s = platform::LocalScreen();
    EXPECT_GE(s.row, 1);
    EXPECT_LE(s.row, 24);
}

}  // namespace
