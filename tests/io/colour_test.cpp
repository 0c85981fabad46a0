// The bytes the caller's terminal gets for colour changes, and what the
// local console shows.
#include <gtest/gtest.h>

#include "door/io/colour.h"
#include "door/io/door_state.h"
#include "platform/screen.h"
#include "tests/io/scripted_caller.h"

using door::Door;

namespace {

enum class Op { Fore, Back, Both };

struct ColourCase {
    int fore, back;  // what the terminal shows before
    Op op;
    int a, b;           // the request
    const char* bytes;  // what must be sent
    int foreAfter, backAfter;
};

void Apply(Op op, int a, int b) {
    switch (op) {
    case Op::Fore: door::SetForeground(a); break;
    case Op::Back: door::SetBackground(a); break;
    case Op::Both: door::SetColor(a, b); break;
    }
}

const ColourCase kColourCases[] = {
    // The worked examples.
    {7, 0, Op::Both, 14, 1, "\x1b[1;33;44m", 14, 1},
    {14, 1, Op::Both, 3, 0, "\x1b[0;36m", 3, 0},
    {14, 1, Op::Fore, 12, 0, "\x1b[31m", 12, 1},
    {20, 4, Op::Fore, 12, 0, "\x1b[0;1;31;41m", 12, 4},
    // Edge cases.
    {15, 1, Op::Both, 7, 0, "\x1b[0m", 7, 0},
    {15, 1, Op::Both, 15, 1, "", 15, 1},
    {2, 4, Op::Fore, 7, 0, "\x1b[37m", 7, 4},
    {2, 0, Op::Fore, 7, 0, "\x1b[0m", 7, 0},
    {12, 0, Op::Both, 2, 0, "\x1b[0;32m", 2, 0},
    {12, 0, Op::Both, 2, 1, "\x1b[0;32;44m", 2, 1},
    // Every band of the foreground table, from each band.
    {7, 0, Op::Fore, 9, 0, "\x1b[1;34m", 9, 0},
    {7, 0, Op::Fore, 20, 0, "\x1b[5;31m", 20, 0},
    {7, 0, Op::Fore, 30, 0, "\x1b[1;5;33m", 30, 0},
    {9, 0, Op::Fore, 1, 0, "\x1b[0;34m", 1, 0},
    {9, 2, Op::Fore, 1, 0, "\x1b[0;34;42m", 1, 2},
    {9, 0, Op::Fore, 20, 0, "\x1b[0;5;31m", 20, 0},
    {9, 0, Op::Fore, 25, 0, "\x1b[5;34m", 25, 0},
    {20, 3, Op::Fore, 4, 0, "\x1b[0;31;46m", 4, 3},
    {20, 0, Op::Fore, 28, 0, "\x1b[1;31m", 28, 0},
    {28, 5, Op::Fore, 12, 0, "\x1b[0;1;31;45m", 12, 5},
    {28, 5, Op::Fore, 20, 0, "\x1b[0;5;31;45m", 20, 5},
    {28, 5, Op::Fore, 29, 0, "\x1b[35m", 29, 5},
    // Backgrounds.
    {7, 1, Op::Back, 0, 0, "\x1b[0m", 7, 0},
    {14, 1, Op::Back, 0, 0, "\x1b[40m", 14, 0},
    {14, 0, Op::Back, 6, 0, "\x1b[43m", 14, 6},
    {14, 6, Op::Back, 6, 0, "", 14, 6},
    // SetColor with one side unchanged takes the single-side path.
    {14, 1, Op::Both, 14, 2, "\x1b[42m", 14, 2},
    {14, 1, Op::Both, 9, 1, "\x1b[34m", 9, 1},
    // SetColor prefixes by band.
    {7, 0, Op::Both, 20, 3, "\x1b[5;31;46m", 20, 3},
    {9, 1, Op::Both, 28, 2, "\x1b[5;31;42m", 28, 2},
    {20, 1, Op::Both, 28, 2, "\x1b[1;31;42m", 28, 2},
    {28, 1, Op::Both, 20, 2, "\x1b[0;5;31;42m", 20, 2},
    {28, 1, Op::Both, 20, 0, "\x1b[0;5;31m", 20, 0},
    // Out of range: nothing at all.
    {7, 0, Op::Fore, 32, 0, "", 7, 0},
    {7, 0, Op::Fore, -1, 0, "", 7, 0},
    {7, 0, Op::Back, 8, 0, "", 7, 0},
    {7, 0, Op::Both, 14, 8, "", 7, 0},
    {7, 0, Op::Both, 255, 1, "", 7, 0},
};

TEST(ColourChanges, SendOnlyWhatTheTerminalNeeds) {
    for (const ColourCase& c : kColourCases) {
        auto caller = testing_support::FreshDoor();
        Door.CurFore = static_cast<uint8_t>(c.fore);
        Door.CurBack = static_cast<uint8_t>(c.back);
        Apply(c.op, c.a, c.b);
        SCOPED_TRACE(testing::Message()
                     << "from " << c.fore << " on " << c.back << " request " << c.a << "," << c.b);
        EXPECT_EQ(caller->TakeSent(), c.bytes);
        EXPECT_EQ(Door.CurFore, c.foreAfter);
        EXPECT_EQ(Door.CurBack, c.backAfter);
    }
}

TEST(ColourChanges, LocalModeKeepsBookkeepingAndSendsNothing) {
    auto caller = testing_support::FreshDoor();
    Door.LocalMode = true;
    door::SetColor(14, 1);
    door::SetForeground(20);
    door::SetBackground(3);
    EXPECT_EQ(caller->TakeSent(), "");
    EXPECT_EQ(Door.CurFore, 20);
    EXPECT_EQ(Door.CurBack, 3);
    // The local console follows: light red blinking (20 = 4 + 16) on cyan.
    EXPECT_EQ(Door.LocalFore, 20);
    EXPECT_EQ(Door.LocalBack, 3);
    EXPECT_EQ(platform::LocalScreen().attr, 0x80 | 0x30 | 0x04);
}

TEST(ColourChanges, MonochromeConsoleRecordsButDoesNotPaint) {
    auto caller = testing_support::FreshDoor();
    Door.LocalColour = false;
    door::SetColor(14, 1);
    EXPECT_EQ(Door.LocalFore, 14);
    EXPECT_EQ(Door.LocalBack, 1);
    EXPECT_EQ(platform::LocalScreen().attr, 0x07);
}

TEST(ColourChanges, LocalScreenOffLeavesLocalColoursAlone) {
    auto caller = testing_support::FreshDoor();
    Door.LocalScreenOff = true;
    door::SetColor(14, 1);
    EXPECT_EQ(caller->TakeSent(), "\x1b[1;33;44m");
    EXPECT_EQ(Door.LocalFore, 7);
    EXPECT_EQ(Door.LocalBack, 0);
}

// Each shaded part with the colour it was drawn in, read back from the
// local screen.
std::vector<std::pair<std::string, int>> LocalRuns(int row, int fromCol, int toCol) {
    std::vector<std::pair<std::string, int>> runs;
    const platform::Screen& s = platform::LocalScreen();
    for (int c = fromCol; c <= toCol; ++c) {
        int fg = platform::ScreenAttr(s, c, row) & 0x0F;
        char ch = static_cast<char>(platform::ScreenChar(s, c, row));
        if (runs.empty() || runs.back().second != fg)
            runs.push_back({std::string(1, ch), fg});
        else
            runs.back().first += ch;
    }
    return runs;
}

struct ShadedCase {
    uint8_t key;
    const char* text;
    int colour;
    std::vector<std::pair<std::string, int>> runs;
};

TEST(ShadedText, QuartersInTheirColours) {
    const ShadedCase cases[] = {
        {0, "~Hello World!", 4, {{"Hel", 4}, {"lo ", 12}, {"Worl", 7}, {"d!", 15}}},
        {0, "abcdefgh", 1, {{"ab", 1}, {"cd", 9}, {"efg", 3}, {"h", 11}}},
        {'Q', "Quit", 4, {{"[", 4}, {"Q", 15}, {"] Q", 4}, {"u", 12}, {"it", 7}}},
        {0, "abcdefgh", 11, {{"ab", 7}, {"cd", 3}, {"efg", 9}, {"h", 1}}},
        {'A', "abcdefgh", 11, {{"[", 7}, {"A", 15}, {"] ab", 11}, {"cd", 3}, {"efg", 9}, {"h", 1}}},
        {0, "abcdefgh", 12, {{"ab", 15}, {"cd", 7}, {"efg", 12}, {"h", 4}}},
        {'B', "abcdefgh", 13, {{"[", 15}, {"B", 13}, {"] ab", 15}, {"cd", 7}, {"efg", 13}, {"h", 5}}},
        // Colour 7: the last quarter has no darker colour and stays in 7.
        {0, "abcdefgh", 7, {{"ab", 15}, {"cdefgh", 7}}},
        // Fewer than four characters: only the third and fourth parts.
        {0, "ab", 4, {{"a", 7}, {"b", 15}}},
    };
    for (const ShadedCase& c : cases) {
        SCOPED_TRACE(c.text);
        auto caller = testing_support::FreshDoor();
        door::SendShaded(c.key, c.text, c.colour);
        std::string shown;
        for (auto& r : c.runs) shown += r.first;
        auto runs = LocalRuns(1, 1, static_cast<int>(shown.size()));
        EXPECT_EQ(runs, c.runs);
    }
}

TEST(ShadedText, CallerGetsTheSameColours) {
    auto caller = testing_support::FreshDoor();
    door::SendShaded(0, "~Hello World!", 4);
    EXPECT_EQ(caller->TakeSent(), "\x1b[31mHel\x1b[1;31mlo \x1b[0mWorl\x1b[1;37md!");
}

}  // namespace
