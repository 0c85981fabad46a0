// The local ANSI interpreter, driven from tables: each case sets a start
// state (cursor, colours, bold and blink), pushes bytes in one or more
// calls and checks cells (character and attribute), the cursor and the
// interpreter's state. "\033" is the escape byte, "\016" the byte 14.
#include "door/io/local_ansi.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "door/io/door_state.h"
#include "door/io/local_output.h"
#include "door/io/run_reset.h"
#include "platform/screen.h"

namespace {

constexpr uint8_t Attr(int fore, int back) {
    return static_cast<uint8_t>((fore & 0x0F) | ((back & 0x07) << 4) | ((fore & 0x80) ? 0x80 : 0));
}
constexpr uint8_t kGrey = Attr(7, 0);
constexpr uint8_t kGreyOnBlue = Attr(7, 1);

struct Cell {
    int col, row;
    uint8_t ch;
    uint8_t attr;
};

struct AnsiCase {
    const char* name = "";
    std::vector<std::string> input{};  // one LocalAnsiWrite call each
    // start state
    int col = 1, row = 1;
    int fore = 7, back = 0;
    bool bold = false, blink = false;
    int foreIndex = 7;
    bool localColour = true;
    // expected
    int endCol = 1, endRow = 1;
    std::vector<Cell> cells{};
    std::optional<int> endFore{}, endBack{}, endForeIndex{};
    std::optional<bool> endBold{}, endBlink{}, inEscape{};
    std::optional<std::string> seqBuffer{};
    std::optional<int> savedColumn{}, savedRow{};
    std::optional<int> bells{};
};

void PrintTo(const AnsiCase& c, std::ostream* os) { *os << c.name; }

platform::Screen& Screen() { return platform::LocalScreen(); }

void SetUpStart(const AnsiCase& c) {
    platform::ScreenReset(Screen());
    door::ResetDoorRun();
    door::Door.LocalColour = c.localColour;
    door::LocalSetForeground(c.fore);
    door::LocalSetBackground(c.back);
    Screen().col = c.col;
    Screen().row = c.row;
    door::LocalAnsi.Bold = c.bold;
    door::LocalAnsi.Blink = c.blink;
    door::LocalAnsi.ForeIndex = c.foreIndex;
}

// What must hold after any input at all.
void ExpectSane() {
    const platform::Screen& s = Screen();
    const door::LocalAnsiState& a = door::LocalAnsi;
    EXPECT_GE(s.col, 1);
    EXPECT_LE(s.col, platform::kScreenCols);
    EXPECT_GE(s.row, 1);
    EXPECT_LE(s.row, platform::kScreenRows);
    EXPECT_LE(a.SeqBuffer.size(), 255u);
    if (!a.InEscape) {
        EXPECT_TRUE(a.SeqBuffer.empty());
    }
    EXPECT_GE(a.ForeIndex, 0);
    EXPECT_LE(a.ForeIndex, 7);
    EXPECT_FALSE(a.ResetSeen || a.AttrSeen || a.ForeGiven || a.BackGiven);
}

class LocalAnsiTable : public ::testing::TestWithParam<AnsiCase> {};

TEST_P(LocalAnsiTable, DrawsAndEndsInState) {
    const AnsiCase& c = GetParam();
    SetUpStart(c);
    int bellsBefore = Screen().bells;
    for (const std::string& chunk : c.input) door::LocalAnsiWrite(chunk);

    const platform::Screen& s = Screen();
    const door::LocalAnsiState& a = door::LocalAnsi;
    for (const Cell& cell : c.cells) {
        SCOPED_TRACE("cell at column " + std::to_string(cell.col) + ", row " + std::to_string(cell.row));
        EXPECT_EQ(platform::ScreenChar(s, cell.col, cell.row), cell.ch);
        EXPECT_EQ(platform::ScreenAttr(s, cell.col, cell.row), cell.attr);
    }
    EXPECT_EQ(s.col, c.endCol);
    EXPECT_EQ(s.row, c.endRow);
    if (c.endFore) {
        EXPECT_EQ(door::Door.LocalFore, *c.endFore);
    }
    if (c.endBack) {
        EXPECT_EQ(door::Door.LocalBack, *c.endBack);
    }
    if (c.endForeIndex) {
        EXPECT_EQ(a.ForeIndex, *c.endForeIndex);
    }
    if (c.endBold) {
        EXPECT_EQ(a.Bold, *c.endBold);
    }
    if (c.endBlink) {
        EXPECT_EQ(a.Blink, *c.endBlink);
    }
    EXPECT_EQ(a.InEscape, c.inEscape.value_or(false));
    if (c.seqBuffer) {
        EXPECT_EQ(a.SeqBuffer, *c.seqBuffer);
    }
    if (c.savedColumn) {
        EXPECT_EQ(a.SavedColumn, *c.savedColumn);
    }
    if (c.savedRow) {
        EXPECT_EQ(a.SavedRow, *c.savedRow);
    }
    if (c.bells) {
        EXPECT_EQ(s.bells - bellsBefore, *c.bells);
    }
    ExpectSane();
}

struct Snapshot {
    std::array<uint8_t, platform::kScreenBytes> mem;
    int col, row;
    uint8_t attr, localFore, localBack;
    door::LocalAnsiState ansi;
};

Snapshot Take() {
    const platform::Screen& s = Screen();
    return {s.mem, s.col, s.row, s.attr, door::Door.LocalFore, door::Door.LocalBack, door::LocalAnsi};
}

// Output reaches the interpreter in pieces of any size; the cut must not matter.
TEST_P(LocalAnsiTable, ByteAtATimeGivesTheSameResult) {
    const AnsiCase& c = GetParam();
    SetUpStart(c);
    for (const std::string& chunk : c.input) door::LocalAnsiWrite(chunk);
    Snapshot whole = Take();

    SetUpStart(c);
    for (const std::string& chunk : c.input)
        for (char ch : chunk) door::LocalAnsiWriteChar(static_cast<uint8_t>(ch));
    Snapshot bytes = Take();

    EXPECT_TRUE(whole.mem == bytes.mem);
    EXPECT_EQ(whole.col, bytes.col);
    EXPECT_EQ(whole.row, bytes.row);
    EXPECT_EQ(whole.attr, bytes.attr);
    EXPECT_EQ(whole.localFore, bytes.localFore);
    EXPECT_EQ(whole.localBack, bytes.localBack);
    EXPECT_EQ(whole.ansi.InEscape, bytes.ansi.InEscape);
    EXPECT_EQ(whole.ansi.SeqBuffer, bytes.ansi.SeqBuffer);
    EXPECT_EQ(whole.ansi.Bold, bytes.ansi.Bold);
    EXPECT_EQ(whole.ansi.Blink, bytes.ansi.Blink);
    EXPECT_EQ(whole.ansi.ForeIndex, bytes.ansi.ForeIndex);
}

std::string CaseName(const ::testing::TestParamInfo<AnsiCase>& info) { return info.param.name; }

const std::vector<AnsiCase> kTextCases = {
    {.name = "PlainTextInCurrentColours",
     .input = {"Hi"},
     .fore = 14,
     .back = 1,
     .endCol = 3,
     .cells = {{1, 1, 'H', Attr(14, 1)}, {2, 1, 'i', Attr(14, 1)}}},
    {.name = "TeletypeControls",
     .input = {"ab\r\ncd\bX\a"},
     .endCol = 3,
     .endRow = 2,
     .cells = {{1, 1, 'a', kGrey}, {2, 1, 'b', kGrey}, {1, 2, 'c', kGrey}, {2, 2, 'X', kGrey}},
     .bells = 1},
    {.name = "TabFromColumnOne",
     .input = {"\tX"},
     .back = 1,
     .endCol = 9,
     .cells =
         {{1, 1, ' ', kGreyOnBlue}, {7, 1, ' ', kGreyOnBlue}, {8, 1, 'X', kGreyOnBlue}, {9, 1, ' ', kGrey}}},
    {.name = "TabFromColumnSevenWritesOneBlank",
     .input = {"\tX"},
     .col = 7,
     .back = 1,
     .endCol = 9,
     .cells = {{6, 1, ' ', kGrey}, {7, 1, ' ', kGreyOnBlue}, {8, 1, 'X', kGreyOnBlue}}},
    {.name = "TabFromColumnEight",
     .input = {"\tX"},
     .col = 8,
     .back = 1,
     .endCol = 17,
     .cells = {{8, 1, ' ', kGreyOnBlue},
               {15, 1, ' ', kGreyOnBlue},
               {16, 1, 'X', kGreyOnBlue},
               {17, 1, ' ', kGrey}}},
    {.name = "TabAtColumnEightyWraps",
     .input = {"\tX"},
     .col = 80,
     .row = 3,
     .back = 1,
     .endCol = 9,
     .endRow = 4,
     .cells = {{80, 3, ' ', kGreyOnBlue},
               {1, 4, ' ', kGreyOnBlue},
               {7, 4, ' ', kGreyOnBlue},
               {8, 4, 'X', kGreyOnBlue}}},
    {.name = "FormFeedClearsTheTextWindow",
     .input = {"abc\fX"},
     .back = 1,
     .endCol = 2,
     .cells = {{1, 1, 'X', kGreyOnBlue},
               {2, 1, ' ', kGreyOnBlue},
               {3, 1, ' ', kGreyOnBlue},
               {80, 24, ' ', kGreyOnBlue},
               {1, 25, ' ', kGrey}}},
    {.name = "TabInsideSequenceActsAndIsNotCollected",
     .input = {"\033[\t5A"},
     .row = 10,
     .back = 1,
     .endCol = 8,
     .endRow = 5,
     .cells = {{1, 10, ' ', kGreyOnBlue}, {7, 10, ' ', kGreyOnBlue}}},
    {.name = "FormFeedInsideSequenceActsAndIsNotCollected",
     .input = {"abc\033[\f3BX"},
     .endCol = 2,
     .endRow = 4,
     .cells = {{1, 1, ' ', kGrey}, {3, 1, ' ', kGrey}, {1, 4, 'X', kGrey}}},
};

const std::vector<AnsiCase> kEscapeCases = {
    {.name = "EscapeThenLetterDrawsEscapeDropsLetter",
     .input = {"\033XY"},
     .endCol = 3,
     .cells = {{1, 1, 27, kGrey}, {2, 1, 'Y', kGrey}}},
    {.name = "AbandonedEscapeClearsBoldAndBlink",
     .input = {"\033X"},
     .bold = true,
     .blink = true,
     .endCol = 2,
     .cells = {{1, 1, 27, kGrey}},
     .endBold = false,
     .endBlink = false},
    {.name = "EscapeInsideSequenceThenLetter",
     .input = {"\033[1;\033X"},
     .endCol = 2,
     .cells = {{1, 1, 27, kGrey}, {2, 1, ' ', kGrey}},
     .endBold = false,
     .seqBuffer = ""},
    {.name = "EscapeThenReturnDrawsEscapeDropsReturn",
     .input = {"\033\r"},
     .col = 5,
     .row = 2,
     .endCol = 6,
     .endRow = 2,
     .cells = {{5, 2, 27, kGrey}}},
    {.name = "EscapeAfterEscapeStartsOneSequence",
     .input = {"\033\033[33mX"},
     .endCol = 2,
     .cells = {{1, 1, 'X', Attr(6, 0)}}},
    {.name = "ReturnAbandonsSequenceAndIsNotDrawn",
     .input = {"\033[12\rX"},
     .col = 5,
     .row = 3,
     .endCol = 6,
     .endRow = 3,
     .cells = {{5, 3, 'X', kGrey}},
     .seqBuffer = ""},
    {.name = "ReturnDropsTheCollectedBytes",
     .input = {"\033[3\r\033[2A"},
     .row = 10,
     .endRow = 8,
     .seqBuffer = ""},
    {.name = "BytesOutsideTheFinalSetAreCollected",
     .input = {"\033[QA"},
     .col = 4,
     .row = 4,
     .endCol = 4,
     .endRow = 3,
     .cells = {{4, 4, ' ', kGrey}}},
    {.name = "SplitSequenceWaitsForItsFinalByte",
     .input = {"\033[1;3"},
     .endFore = 7,
     .inEscape = true,
     .seqBuffer = "[1;3"},
    {.name = "SplitSequenceActsWhenFinalByteArrives",
     .input = {"\033[1;3", "3mText"},
     .endCol = 5,
     .cells = {{1, 1, 'T', Attr(14, 0)}, {2, 1, 'e', Attr(14, 0)}, {4, 1, 't', Attr(14, 0)}},
     .endFore = 14},
    {.name = "SplitRightAfterEscape", .input = {"\033", "[2B"}, .endRow = 3},
    {.name = "FourteenEndsAndShowsTheSequence",
     .input = {"\033[12;x\016"},
     .col = 5,
     .row = 3,
     .endRow = 4,
     .cells = {{5, 3, '[', kGrey},
               {6, 3, '1', kGrey},
               {9, 3, 'x', kGrey},
               {10, 3, 14, kGrey},
               {11, 3, ' ', kGrey}},
     .seqBuffer = ""},
};

const std::vector<AnsiCase> kCursorCases = {
    {.name = "UpFiveFromRowThreeIsIgnored", .input = {"\033[5A"}, .row = 3, .endRow = 3},
    {.name = "UpFiveFromRowSix", .input = {"\033[5A"}, .row = 6, .endRow = 1},
    {.name = "UpWithoutCountMovesOne", .input = {"\033[A"}, .col = 7, .row = 7, .endCol = 7, .endRow = 6},
    {.name = "DownToTheStatusRow", .input = {"\033[2B"}, .row = 23, .endRow = 25},
    {.name = "DownPastRow25IsIgnored", .input = {"\033[3B"}, .row = 23, .endRow = 23},
    {.name = "RightToColumn80", .input = {"\033[10C"}, .col = 70, .row = 5, .endCol = 80, .endRow = 5},
    {.name = "RightPastColumn80IsIgnored",
     .input = {"\033[11C"},
     .col = 70,
     .row = 5,
     .endCol = 70,
     .endRow = 5},
    {.name = "LeftToColumn1", .input = {"\033[4D"}, .col = 5, .row = 5, .endCol = 1, .endRow = 5},
    {.name = "LeftPastColumn1IsIgnored", .input = {"\033[5D"}, .col = 5, .row = 5, .endCol = 5, .endRow = 5},
    {.name = "CountHasAtMostTwoDigits", .input = {"\033[123A"}, .row = 20, .endRow = 8},
    {.name = "PositionWithoutNumbersHomes", .input = {"\033[H"}, .col = 10, .row = 10},
    {.name = "PositionRowOnly", .input = {"\033[5H"}, .col = 10, .row = 10, .endRow = 5},
    {.name = "PositionTwoDigitRowAndColumn", .input = {"\033[12;34H"}, .endCol = 34, .endRow = 12},
    {.name = "PositionOneDigitRowWithF", .input = {"\033[3;45f"}, .endCol = 45, .endRow = 3},
    {.name = "PositionColumnOnly", .input = {"\033[;5H"}, .col = 10, .row = 10, .endCol = 5},
    {.name = "PositionEmptyColumnIsOne", .input = {"\033[5;H"}, .col = 10, .row = 10, .endRow = 5},
    {.name = "PositionColumnReadAfterOneSkippedByte", .input = {"\033[12345H"}, .endCol = 45, .endRow = 12},
    {.name = "PositionThirdRowDigitTakesTheColumnsPlace",
     .input = {"\033[123;45H"},
     .col = 10,
     .row = 10,
     .endCol = 1,
     .endRow = 12},
    {.name = "PositionExtraNumbersIgnored", .input = {"\033[1;2;3H"}, .col = 10, .row = 10, .endCol = 2},
    {.name = "PositionOnStatusRowIsIgnored",
     .input = {"\033[25;1H"},
     .col = 10,
     .row = 10,
     .endCol = 10,
     .endRow = 10},
    {.name = "PositionRowZeroIsIgnored",
     .input = {"\033[0;5H"},
     .col = 10,
     .row = 10,
     .endCol = 10,
     .endRow = 10},
    {.name = "PositionColumn81IsIgnored",
     .input = {"\033[10;81H"},
     .col = 10,
     .row = 10,
     .endCol = 10,
     .endRow = 10},
    {.name = "SaveAndRestore",
     .input = {"\033[s\033[Hab\033[uX"},
     .col = 10,
     .row = 5,
     .endCol = 11,
     .endRow = 5,
     .cells = {{1, 1, 'a', kGrey}, {2, 1, 'b', kGrey}, {10, 5, 'X', kGrey}},
     .savedColumn = 10,
     .savedRow = 5},
    {.name = "RestoreBeforeAnySaveStaysPut",
     .input = {"\033[u"},
     .col = 10,
     .row = 5,
     .endCol = 10,
     .endRow = 5},
    {.name = "RestoreReachesTheStatusRow",
     .input = {"\033[s\033[H\033[u"},
     .col = 3,
     .row = 25,
     .endCol = 3,
     .endRow = 25},
    {.name = "ClearToEndOfLine",
     .input = {"abcdef\033[3D\033[K"},
     .row = 2,
     .back = 1,
     .endCol = 4,
     .endRow = 2,
     .cells = {{3, 2, 'c', kGreyOnBlue},
               {4, 2, ' ', kGreyOnBlue},
               {6, 2, ' ', kGreyOnBlue},
               {80, 2, ' ', kGreyOnBlue},
               {1, 3, ' ', kGrey}}},
    {.name = "ClearToEndOfLineLowerCase",
     .input = {"abc\033[2D\033[k"},
     .endCol = 2,
     .cells = {{1, 1, 'a', kGrey}, {2, 1, ' ', kGrey}, {3, 1, ' ', kGrey}}},
};

const std::vector<AnsiCase> kColourCases = {
    {.name = "BoldBeforeColourIsYellow",
     .input = {"\033[1;33m"},
     .endFore = 14,
     .endForeIndex = 3,
     .endBold = true},
    {.name = "BoldAfterColourIsBrown",
     .input = {"\033[33;1m"},
     .endFore = 6,
     .endForeIndex = 3,
     .endBold = true},
    {.name = "BlinkingRed", .input = {"\033[5;31m"}, .endFore = 4 + 128, .endBlink = true},
    {.name = "BoldBlinkingRed", .input = {"\033[1;5;31m"}, .endFore = 12 + 128},
    {.name = "ResetAfterBoldBlinkingRed",
     .input = {"\033[1;5;31m", "\033[0m"},
     .back = 2,
     .endFore = 7,
     .endBack = 0,
     .endForeIndex = 7,
     .endBold = false,
     .endBlink = false},
    {.name = "BackgroundAloneKeepsForeground",
     .input = {"\033[44m"},
     .fore = 2,
     .foreIndex = 2,
     .endFore = 2,
     .endBack = 1,
     .endForeIndex = 2},
    {.name = "ResetWithBackgroundSetsGrey",
     .input = {"\033[0;44m"},
     .fore = 2,
     .foreIndex = 2,
     .endFore = 7,
     .endBack = 1,
     .endForeIndex = 7},
    {.name = "BoldAfterGreenIsLightGreen", .input = {"\033[32m", "\033[1m"}, .endFore = 10},
    {.name = "NoParametersBrighten", .input = {"\033[32m", "\033[m"}, .endFore = 10, .endBold = false},
    {.name = "ResetThenBold",
     .input = {"\033[0;1m"},
     .fore = 4,
     .back = 3,
     .foreIndex = 1,
     .endFore = 15,
     .endBack = 0,
     .endForeIndex = 7,
     .endBold = true},
    {.name = "ResetThenBlink",
     .input = {"\033[0;5m"},
     .fore = 4,
     .foreIndex = 1,
     .endFore = 7 + 128,
     .endBlink = true},
    {.name = "ResetBoldBlinkEndsBright", .input = {"\033[0;1;5m"}, .endFore = 15},
    {.name = "ResetWithColourClearsBackground",
     .input = {"\033[0;32m"},
     .back = 4,
     .endFore = 2,
     .endBack = 0},
    {.name = "ColourWithBackgroundWithoutReset", .input = {"\033[32;44m"}, .endFore = 2, .endBack = 1},
    {.name = "BoldCarriesToTheNextSequence", .input = {"\033[1m", "\033[34m"}, .endFore = 9},
    {.name = "BlinkCarriesToTheNextSequence", .input = {"\033[5m", "\033[34m"}, .endFore = 1 + 128},
    {.name = "BlinkAloneKeepsForeground",
     .input = {"\033[5m"},
     .fore = 2,
     .foreIndex = 2,
     .endFore = 2,
     .endBlink = true},
    {.name = "TwoClearsTheScreenWithoutBrightening",
     .input = {"ab\033[2J"},
     .fore = 2,
     .foreIndex = 2,
     .cells = {{1, 1, ' ', Attr(2, 0)}, {2, 1, ' ', Attr(2, 0)}},
     .endFore = 2},
    {.name = "JWithoutNumbersBrightensLikeM", .input = {"\033[J"}, .fore = 2, .foreIndex = 2, .endFore = 10},
    {.name = "EmptyParameterIsSkipped", .input = {"\033[1;;33m"}, .endFore = 14},
    {.name = "ThirdDigitStartsANewNumber", .input = {"\033[3133m"}, .endFore = 4, .endForeIndex = 1},
    {.name = "ColourAppliesToText",
     .input = {"\033[1;33mX\033[0mY"},
     .endCol = 3,
     .cells = {{1, 1, 'X', Attr(14, 0)}, {2, 1, 'Y', kGrey}}},
    {.name = "BlinkingTextSetsTheBlinkBit",
     .input = {"\033[5;31mX"},
     .endCol = 2,
     .cells = {{1, 1, 'X', 0x84}}},
    {.name = "WithoutLocalColourOnlyRecorded",
     .input = {"\033[1;33;44mX"},
     .localColour = false,
     .endCol = 2,
     .cells = {{1, 1, 'X', kGrey}},
     .endFore = 14,
     .endBack = 1},
};

const std::vector<AnsiCase> kLongCases = {
    {.name = "SequenceOf255BytesIsActedOn",
     .input = {"\033[" + std::string(251, ';') + "33mX"},
     .endCol = 2,
     .cells = {{1, 1, 'X', Attr(6, 0)}},
     .endFore = 6},
    {.name = "SequenceOf256BytesIsDropped",
     .input = {"\033[" + std::string(252, ';') + "33mX"},
     .endCol = 2,
     .cells = {{1, 1, 'X', kGrey}, {2, 1, ' ', kGrey}},
     .endFore = 7,
     .seqBuffer = ""},
    {.name = "BytesAfterAnOverlongSequenceAreText",
     .input = {"\033[" + std::string(300, ';') + "33mX"},
     .endCol = 50,
     .cells = {{1, 1, ';', kGrey},
               {45, 1, ';', kGrey},
               {46, 1, '3', kGrey},
               {48, 1, 'm', kGrey},
               {49, 1, 'X', kGrey}},
     .endFore = 7},
};

INSTANTIATE_TEST_SUITE_P(Text, LocalAnsiTable, ::testing::ValuesIn(kTextCases), CaseName);
INSTANTIATE_TEST_SUITE_P(Escape, LocalAnsiTable, ::testing::ValuesIn(kEscapeCases), CaseName);
INSTANTIATE_TEST_SUITE_P(Cursor, LocalAnsiTable, ::testing::ValuesIn(kCursorCases), CaseName);
INSTANTIATE_TEST_SUITE_P(Colour, LocalAnsiTable, ::testing::ValuesIn(kColourCases), CaseName);
INSTANTIATE_TEST_SUITE_P(Long, LocalAnsiTable, ::testing::ValuesIn(kLongCases), CaseName);

TEST(LocalAnsiColours, EveryAnsiIndexPlainAndBold) {
    const int normal[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    const int bright[8] = {8, 12, 10, 14, 9, 13, 11, 15};
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE("ANSI colour " + std::to_string(i));
        SetUpStart({.name = "colours"});
        door::LocalAnsiWrite("\033[3" + std::to_string(i) + "m");
        EXPECT_EQ(door::Door.LocalFore, normal[i]);
        door::LocalAnsiWrite("\033[4" + std::to_string(i) + "m");
        EXPECT_EQ(door::Door.LocalBack, normal[i]);
        door::LocalAnsiWrite("\033[1;3" + std::to_string(i) + "m");
        EXPECT_EQ(door::Door.LocalFore, bright[i]);
    }
}

TEST(LocalAnsiReset, PutsEveryFieldBack) {
    SetUpStart({.name = "reset"});
    door::LocalAnsiWrite("\033[1;5;33m\033[s\033[12;3");
    ASSERT_TRUE(door::LocalAnsi.InEscape);
    door::LocalAnsiReset();
    const door::LocalAnsiState& a = door::LocalAnsi;
    EXPECT_FALSE(a.InEscape);
    EXPECT_FALSE(a.JustSawEsc);
    EXPECT_TRUE(a.SeqBuffer.empty());
    EXPECT_FALSE(a.Bold);
    EXPECT_FALSE(a.Blink);
    EXPECT_EQ(a.ForeIndex, 7);
    EXPECT_EQ(a.SavedColumn, 0);
    EXPECT_EQ(a.SavedRow, 0);
    door::LocalAnsiWrite("H");
    EXPECT_EQ(platform::ScreenChar(Screen(), 1, 1), 'H');
}

// Random output, weighted towards the bytes the interpreter reacts to, cut
// at random places: nothing may crash, the cursor stays on the screen and
// the collected sequence never grows past 255 bytes.
TEST(LocalAnsiFuzz, RandomBytesKeepTheInterpreterSane) {
    SetUpStart({.name = "fuzz"});
    std::mt19937 rng(20240607);
    const std::string busy = "\033[;0123456789ABCDHJKfkmsu\016\r\n\b\t\f\a";
    auto below = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    for (int round = 0; round < 4000; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        std::string buffer;
        if (below(10) == 0) {
            buffer = "\033[";
            int n = 200 + below(200);
            for (int i = 0; i < n; ++i) buffer += "0123456789;"[below(11)];
        }
        int length = below(300);
        for (int i = 0; i < length; ++i) {
            if (below(2))
                buffer += busy[static_cast<std::size_t>(below(static_cast<int>(busy.size())))];
            else
                buffer += static_cast<char>(below(256));
        }
        std::size_t at = 0;
        while (at < buffer.size()) {
            std::size_t piece = 1 + static_cast<std::size_t>(below(static_cast<int>(buffer.size() - at)));
            door::LocalAnsiWrite(std::string_view(buffer).substr(at, piece));
            at += piece;
            ExpectSane();
        }
        if (::testing::Test::HasFailure()) break;
    }
}

}  // namespace
