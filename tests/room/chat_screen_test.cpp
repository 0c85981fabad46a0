// The ANSI room screen as the local console shows it: the frame, the
// layouts for one to four people and the steps between them, window
// clears with and without the action menu open, labels, and the repaint
// of the columns the menu covered.
#include <gtest/gtest.h>

#include <initializer_list>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "door/io/colour.h"
#include "door/io/door_state.h"
#include "door/io/output.h"
#include "door/room/chat_screen.h"
#include "door/room/room_state.h"
#include "door/room/run_reset.h"
#include "door/room/screen_areas.h"
#include "platform/cp437.h"
#include "platform/screen.h"
#include "tests/io/scripted_caller.h"

using door::Door;
using door::Room;

namespace {

// One expected screen row: box art (80 columns, UTF-8 for the code page 437
// glyphs) and its ink, one hex digit per column giving the foreground on
// black; "." where the colour depends on what the row held before.
struct Row {
    std::string art;
    std::string ink;
};

// Frame lines paint their quarters blue, light blue, cyan and light cyan;
// labels are "[" in blue, the name in white, light grey, light red and red
// quarters, then "]" and twenty line characters in light blue.
const Row kTopAlone{"┌──────[NO BODY HERE]─────────────────────────────────────────────────────────┐ ",
                    "11111111FFF777CCCC4499999999999999999999933333333333333333BBBBBBBBBBBBBBBBBBBBB."};
const Row kTopAl{"┌──────[AL on node 2]─────────────────────────────────────────────────────────┐ ",
                 "11111111FFF777CCCC4499999999999999999999933333333333333333BBBBBBBBBBBBBBBBBBBBB."};
const Row kSeparatorBeatrice{
    "├──────[BEATRICE on node 3]───────────────────────────────────────────────────┤ ",
    "11111111FFFF7777CCCCC4444499999999999999999999933333333333BBBBBBBBBBBBBBBBBBBBB."};
const Row kSeparatorCy{"├──────[CY on node 14]────────────────────────────────────────────────────────┤ ",
                       "11111111FFF777CCCC4449999999999999999999993333333333333333BBBBBBBBBBBBBBBBBBBBB."};
const Row kSeparatorAnn{"├──────[ANN]──────────────────────────────────────────────────────────────────┤ ",
                        "11111111C4499999999999999999999999999933333333333333333333BBBBBBBBBBBBBBBBBBBBB."};
const Row kBottom{"└─────────────────────────────────────────────────────────────────────────────┘ ",
                  "1111111111111111111999999999999999999933333333333333333333BBBBBBBBBBBBBBBBBBBBB."};
// A cleared window row: blue frame, white blanks, light cyan frame.
const Row kWindow{"│                                                                             │ ",
                  "1FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFBF"};
// Blanked after the bottom border was drawn, so in its last colour.
const Row kBlank{"                                                                                ",
                 "BBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBB"};

using Screen = std::vector<Row>;

Screen Stack(std::initializer_list<std::pair<int, Row>> parts) {
    Screen s;
    for (const auto& [count, row] : parts) s.insert(s.end(), static_cast<size_t>(count), row);
    return s;
}

const Screen kAlone = Stack({{1, kTopAlone}, {10, kWindow}, {1, kSeparatorAnn}, {10, kWindow}, {1, kBottom}});
const Screen kTwoPeople =
    Stack({{1, kTopAl}, {10, kWindow}, {1, kSeparatorAnn}, {10, kWindow}, {1, kBottom}});
const Screen kThreePeople = Stack({
    {1, kTopAl},
    {6, kWindow},
    {1, kSeparatorBeatrice},
    {6, kWindow},
    {1, kSeparatorAnn},
    {6, kWindow},
    {1, kBottom},
    {1, kBlank},
});
const Screen kFourPeople = Stack({
    {1, kTopAl},
    {4, kWindow},
    {1, kSeparatorBeatrice},
    {4, kWindow},
    {1, kSeparatorCy},
    {4, kWindow},
    {1, kSeparatorAnn},
    {4, kWindow},
    {1, kBottom},
    {2, kBlank},
});
const Screen* const kScreenFor[] = {nullptr, &kAlone, &kTwoPeople, &kThreePeople, &kFourPeople};

const char* const kNobody = "NO BODY HERE";
const char* const kOthers[] = {"", "AL on node 2", "BEATRICE on node 3", "CY on node 14"};

const platform::Screen& Local() { return platform::LocalScreen(); }

std::string ArtOf(int row) { return platform::Cp437ToUtf8(platform::ScreenRowText(Local(), row)); }

std::string InkOf(int row, const std::string& like) {
    std::string ink;
    for (int c = 1; c <= platform::kScreenCols; ++c) {
        uint8_t a = platform::ScreenAttr(Local(), c, row);
        if (like[static_cast<size_t>(c - 1)] == '.')
            ink += '.';
        else
            ink += a < 16 ? "0123456789ABCDEF"[a] : '#';
    }
    return ink;
}

void ExpectRow(int row, const Row& want) {
    EXPECT_EQ(ArtOf(row), want.art) << "characters of row " << row;
    EXPECT_EQ(InkOf(row, want.ink), want.ink) << "colours of row " << row;
}

void ExpectScreen(const Screen& want) {
    for (size_t i = 0; i < want.size(); ++i) ExpectRow(static_cast<int>(i) + 1, want[i]);
}

std::string Cp437(const std::string& utf8Art) {
    std::string out;
    for (size_t i = 0; i < utf8Art.size();) {
        auto lead = static_cast<unsigned char>(utf8Art[i]);
        int len = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t cp = len == 1 ? lead : lead & (0x7F >> len);
        for (int k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(utf8Art[i + k]) & 0x3F);
        out += static_cast<char>(platform::UnicodeToCp437(cp));
        i += static_cast<size_t>(len);
    }
    return out;
}

// The four frame lines, 79 columns.
const char* const kTopArt = "┌─────────────────────────────────────────────────────────────────────────────┐";
const char* const kFramedArt =
    "│                                                                             │";
const char* const kSeparatorArt =
    "├─────────────────────────────────────────────────────────────────────────────┤";
const char* const kBottomArt =
    "└─────────────────────────────────────────────────────────────────────────────┘";

// The people in the room as the room scan leaves them: this caller plus
// n - 1 others in slots 1 to n - 1, the other slots empty.
void SetPeople(int n) {
    Room.RoomCount = static_cast<int16_t>(n);
    for (int slot = 1; slot <= 4; ++slot)
        Room.SlotName[static_cast<size_t>(slot)] = slot < n ? kOthers[slot] : kNobody;
}

// Text and cursors in every window, so that a clear shows.
void ScribbleInWindows() {
    for (int w = 1; w <= 4; ++w) {
        door::ChatWindow& win = Room.Window[static_cast<size_t>(w)];
        for (auto& line : win.WindowText) line = "old text";
        win.CurLine = 5;
        win.CursorCol = 30;
        win.FirstEditableLine = 3;
    }
}

class ChatScreen : public ::testing::Test {
protected:
    void SetUp() override {
        door::ResetRoomRun();
        caller_ = testing_support::FreshDoor();
        Door.FirstName = "ANN";
        SetPeople(1);
    }

    // What the opening sequence does: entry geometry, then the frame.
    void Enter(int people) {
        SetPeople(people);
        for (int w = 1; w <= 4; ++w) Room.Window[static_cast<size_t>(w)].CursorCol = 2;
        Room.Window[1].WindowTop = 2;
        Room.Window[2].WindowTop = 13;
        Room.Window[3].WindowTop = 16;
        Room.Window[4].WindowTop = 17;
        ScribbleInWindows();
        door::DrawChatFrame();
    }

    // What the room-change check does when the count of people changes.
    void StepTo(int people) {
        if (people == Room.ShownCount) return;
        SetPeople(people);
        ScribbleInWindows();
        int from = Room.ShownCount;
        for (int n = from + 1; n <= people; ++n) door::ChangeLayout(n);
        for (int n = from - 1; n >= people; --n) door::ChangeLayout(n);
        Room.ShownCount = static_cast<int16_t>(people);
    }

    void EnterAndSettle(int people) {
        Enter(people);
        StepTo(people);
    }

    std::shared_ptr<testing_support::ScriptedCaller> caller_;
};

TEST_F(ChatScreen, FrameLinesAreSeventyNineBoxCharacters) {
    EXPECT_EQ(door::TopBorder(), Cp437(kTopArt));
    EXPECT_EQ(door::FramedRow(), Cp437(kFramedArt));
    EXPECT_EQ(door::SeparatorLine(), Cp437(kSeparatorArt));
    EXPECT_EQ(door::BottomBorder(), Cp437(kBottomArt));
    EXPECT_EQ(door::TopBorder().size(), 79u);
}

// ---------------------------------------------------------------------------
// Layouts reached by the room's steps.

struct Visit {
    const char* name;
    std::vector<int> counts;  // entered with the first count, then changed to each of the others
};

void PrintTo(const Visit& v, std::ostream* os) { *os << v.name; }

class Layouts : public ChatScreen, public ::testing::WithParamInterface<Visit> {};

TEST_P(Layouts, EveryCountShowsItsLayout) {
    const std::vector<int>& counts = GetParam().counts;
    for (size_t i = 0; i < counts.size(); ++i) {
        int n = counts[i];
        SCOPED_TRACE("after reaching " + std::to_string(n) + " people");
        if (i == 0)
            EnterAndSettle(n);
        else
            StepTo(n);

        ExpectScreen(*kScreenFor[n]);
        const door::WindowLayout& g = door::LayoutFor(n);
        EXPECT_EQ(Room.ShownCount, n);
        EXPECT_EQ(Room.WindowLines, g.lines);
        for (size_t w = 1; w <= static_cast<size_t>(g.windows); ++w) {
            const door::ChatWindow& win = Room.Window[w];
            EXPECT_EQ(win.WindowTop, g.tops[w - 1]) << "window " << w;
            for (int p = 0; p < g.lines; ++p)
                EXPECT_EQ(win.WindowText[static_cast<size_t>(p)], "") << "window " << w << " line " << p;
            EXPECT_EQ(win.CurLine, 0) << "window " << w;
            EXPECT_EQ(win.CursorCol, 2) << "window " << w;
            EXPECT_EQ(win.FirstEditableLine, 3) << "a clear leaves it; window " << w;
        }
        if (i > 0 || n > 1) {
            EXPECT_EQ(Door.CurFore, n + 10) << "a layout step ends in the count's colour";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Steps, Layouts,
    ::testing::Values(Visit{"Alone", {1}}, Visit{"EnterWithOneOther", {2}}, Visit{"EnterWithTwoOthers", {3}},
                      Visit{"EnterWithThreeOthers", {4}}, Visit{"ArrivalsOneByOne", {1, 2, 3, 4}},
                      Visit{"DeparturesOneByOne", {4, 3, 2, 1}}, Visit{"TwoArriveThenBothLeave", {1, 3, 1}},
                      Visit{"TwoLeaveThenTwoArrive", {4, 2, 4}}, Visit{"UpTwoThenDownThree", {2, 4, 1}}),
    [](const auto& param) { return std::string(param.param.name); });

// ---------------------------------------------------------------------------
// The order of the animation steps, read from the caller's stream: each
// SeparatorStep (S) or BottomStep (B) with the row it starts on.

std::vector<std::string> FrameSteps(const std::string& bytes) {
    const std::string framed = Cp437(kFramedArt);
    const char separator = Cp437("├")[0], bottom = Cp437("└")[0];
    // Split at every cursor move, with escape sequences taken out of the text.
    std::vector<std::pair<std::pair<int, int>, std::string>> pieces;
    for (size_t i = 0; i < bytes.size();) {
        if (bytes[i] == '\x1b' && i + 1 < bytes.size() && bytes[i + 1] == '[') {
            size_t end = bytes.find_first_of("ABCDHJKfmsu", i + 2);
            std::string params = bytes.substr(i + 2, end - i - 2);
            if (bytes[end] == 'f') {
                size_t semi = params.find(';');
                pieces.push_back(
                    {{std::stoi(params.substr(semi + 1)), std::stoi(params.substr(0, semi))}, ""});
            }
            i = end + 1;
            continue;
        }
        if (!pieces.empty()) pieces.back().second += bytes[i];
        ++i;
    }
    std::vector<std::string> steps;
    for (const auto& [at, text] : pieces) {
        if (at.first != 1 || text.rfind(framed + "\r\n", 0) != 0 || text.size() < 82) continue;
        char second = text[81];
        if (second == separator) steps.push_back("S" + std::to_string(at.second));
        if (second == bottom) steps.push_back("B" + std::to_string(at.second));
    }
    return steps;
}

struct StepCase {
    int from, to;
    std::vector<std::string> steps;
};

void PrintTo(const StepCase& c, std::ostream* os) { *os << c.from << " to " << c.to; }

class StepOrder : public ChatScreen, public ::testing::WithParamInterface<StepCase> {};

TEST_P(StepOrder, DividersSlideRowByRow) {
    const StepCase& c = GetParam();
    EnterAndSettle(c.from);
    caller_->TakeSent();
    StepTo(c.to);
    EXPECT_EQ(FrameSteps(caller_->TakeSent()), c.steps);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, StepOrder,
    ::testing::Values(StepCase{2, 3, {"S10", "S13", "S9", "S14", "S8", "B21", "S7", "S6", "S7"}},
                      StepCase{4, 3, {"S10", "S13", "S9", "S14", "S8", "B21", "S7", "S6", "S7"}},
                      StepCase{3, 2, {"S8", "S13", "S9", "S12", "S10", "B22", "S11"}},
                      StepCase{3, 4, {"S7", "S12", "S6", "B21", "S15", "B20", "S5", "S11", "S10"}},
                      StepCase{1, 2, {}}, StepCase{2, 1, {}}),
    [](const auto& param) {
        return "From" + std::to_string(param.param.from) + "To" + std::to_string(param.param.to);
    });

// ---------------------------------------------------------------------------
// The caller's bytes for the drawing steps.

// A frame line as sent after a bright colour: the four quarters of 19, 19,
// 20 and 21 characters in blue, light blue, cyan and light cyan.
std::string QuarterBytes(const char* utf8Line) {
    std::string line = Cp437(utf8Line);
    return "\x1b[0;34m" + line.substr(0, 19) + "\x1b[1;34m" + line.substr(19, 19) + "\x1b[0;36m" +
           line.substr(38, 20) + "\x1b[1;36m" + line.substr(58);
}

TEST_F(ChatScreen, SeparatorStepSendsThreeShadedLines) {
    Enter(1);
    door::SetColor(12, 0);
    caller_->TakeSent();
    door::SeparatorStep(10);
    EXPECT_EQ(caller_->TakeSent(), "\x1b[34m\x1b[10;1f" + QuarterBytes(kFramedArt) + "\r\n" +
                                       QuarterBytes(kSeparatorArt) + "\r\n" + QuarterBytes(kFramedArt));
    EXPECT_EQ(ArtOf(11).substr(0, 3), "├");
}

TEST_F(ChatScreen, BottomStepBlanksTheRowBelowOnlyAboveRow22) {
    Enter(1);
    door::SetColor(9, 0);
    caller_->TakeSent();
    door::BottomStep(21);
    EXPECT_EQ(caller_->TakeSent(),
              "\x1b[21;1f" + QuarterBytes(kFramedArt) + "\r\n" + QuarterBytes(kBottomArt) + "\r\n\x1b[K");
    ExpectRow(23, kBlank);

    door::SetColor(9, 0);
    caller_->TakeSent();
    door::BottomStep(22);
    EXPECT_EQ(caller_->TakeSent(),
              "\x1b[22;1f" + QuarterBytes(kFramedArt) + "\r\n" + QuarterBytes(kBottomArt));
    ExpectRow(23, kBottom);
}

// ---------------------------------------------------------------------------
// Window clears while the action menu is open.

struct ClearCase {
    const char* name;
    bool menu, rip;
    bool shadow;  // columns 48 to 71 are left alone
};

void PrintTo(const ClearCase& c, std::ostream* os) { *os << c.name; }

class ClearUnderMenu : public ChatScreen, public ::testing::WithParamInterface<ClearCase> {};

TEST_P(ClearUnderMenu, LeavesTheMenuColumnsOnlyForAnsiWithTheMenuOpen) {
    const ClearCase& c = GetParam();
    Enter(1);
    door::SetColor(14, 0);
    for (int row = 2; row <= 11; ++row) {
        door::GotoXY(48, row);
        door::SendText(std::string(24, 'M'));
    }
    Room.ActionMenuRequested = c.menu;
    Room.RipMode = c.rip;
    ScribbleInWindows();
    door::ClearWindow(1);

    const Row menuKept{"│                                              MMMMMMMMMMMMMMMMMMMMMMMM       │ ",
                       "11111111111111111111111111111111111111111111111EEEEEEEEEEEEEEEEEEEEEEEEBBBBBBBB."};
    for (int row = 2; row <= 11; ++row) ExpectRow(row, c.shadow ? menuKept : kWindow);
    for (int p = 0; p < 10; ++p) EXPECT_EQ(Room.Window[1].WindowText[static_cast<size_t>(p)], "");
    EXPECT_EQ(Room.Window[1].WindowText[10], "old text") << "only the shown lines are emptied";
    EXPECT_EQ(Room.Window[1].CurLine, 0);
    EXPECT_EQ(Room.Window[1].CursorCol, 2);
    EXPECT_EQ(Room.Window[1].FirstEditableLine, 3);
    EXPECT_EQ(Door.CurFore, 11);
    ExpectRow(12, kSeparatorAnn);
}

INSTANTIATE_TEST_SUITE_P(Menu, ClearUnderMenu,
                         ::testing::Values(ClearCase{"MenuOpen", true, false, true},
                                           ClearCase{"MenuOpenInRipMode", true, true, false},
                                           ClearCase{"MenuClosed", false, false, false}),
                         [](const auto& param) { return std::string(param.param.name); });

// ---------------------------------------------------------------------------
// Labels.

TEST_F(ChatScreen, ShorterLabelKeepsTheRemainsOfTheLongerOne) {
    Enter(1);
    door::LabelWindow(1, "BARTHOLOMEW-ALEXANDER-JR on node 123");
    door::LabelWindow(1, kNobody);
    ExpectRow(1, {"┌──────[NO BODY HERE]────────────────────123]─────────────────────────────────┐ ",
                  "11111111FFF777CCCC44999999999999999999999444999999999999999999999BBBBBBBBBBBBBB."});
}

TEST_F(ChatScreen, LabelAboveTheScreenDrawsNothing) {
    Enter(1);
    caller_->TakeSent();
    door::LabelWindow(0, "AL on node 2");
    EXPECT_EQ(caller_->TakeSent(), "");
    ExpectScreen(kAlone);
}

TEST_F(ChatScreen, EnteringFullRoomFrameLabelsBeforeTheSteps) {
    // The frame is drawn for two windows while three others are present:
    // the second name lands on the own label's row until the steps relabel.
    Enter(4);
    ExpectRow(1, kTopAl);
    ExpectRow(12, {"├──────[BEATRICE on node 3]───────────────────────────────────────────────────┤ ",
                   "11111111FFFF7777CCCCC4444499999999999999999999933333333333BBBBBBBBBBBBBBBBBBBBB."});
}

// ---------------------------------------------------------------------------
// Putting back what the ANSI action menu covered.

// Lines whose characters name their own position, so a shift shows.
std::string Numbered(size_t length) {
    std::string s;
    for (size_t i = 0; i < length; ++i) s += static_cast<char>('a' + i % 26);
    return s;
}

struct MenuLine {
    std::string text;
    const char* what;
};

const MenuLine kMenuLines[] = {
    {Numbered(80), "long plain line"},
    {"~" + Numbered(79), "long decorated line"},
    {Numbered(45), "plain line ending before column 47"},
    {"~" + Numbered(45), "decorated line ending before column 47"},
    {Numbered(50), "plain line ending under the menu"},
    {"~" + Numbered(62), "decorated line ending in the white part"},
};

class MenuRepaint : public ChatScreen, public ::testing::WithParamInterface<int> {};

TEST_P(MenuRepaint, PutsBackWindowTextAndDividers) {
    int people = GetParam();
    EnterAndSettle(people);
    int windows = people < 2 ? 2 : people;
    for (int w = 1; w <= windows; ++w)
        for (int j = 0; j < Room.WindowLines; ++j)
            Room.Window[static_cast<size_t>(w)].WindowText[static_cast<size_t>(j)] =
                static_cast<size_t>(j) < std::size(kMenuLines) ? kMenuLines[j].text : "";
    int bottomRow = door::BottomRow(door::LayoutFor(people));
    // The menu of thirteen actions: white on grey over columns 48 to 71,
    // rows 2 to 22, ending in grey on black.
    door::SetColor(15, 7);
    for (int row = 2; row <= 22; ++row) {
        door::GotoXY(48, row);
        door::SendText(std::string(24, 'M'));
    }
    door::SetColor(7, 0);

    door::RestoreMenuArea();

    const platform::Screen& s = Local();
    auto expectCell = [&](int col, int row, char ch, int ink, const std::string& what) {
        EXPECT_EQ(static_cast<char>(platform::ScreenChar(s, col, row)), ch) << what << ", column " << col;
        EXPECT_EQ(platform::ScreenAttr(s, col, row), ink) << what << ", column " << col;
    };
    for (int w = 1; w <= windows; ++w) {
        int top = Room.Window[static_cast<size_t>(w)].WindowTop;
        for (int j = 0; j < Room.WindowLines; ++j) {
            const std::string& line = Room.Window[static_cast<size_t>(w)].WindowText[static_cast<size_t>(j)];
            bool decorated = !line.empty() && line[0] == '~';
            std::string what =
                "window " + std::to_string(w) + " line " + std::to_string(j) + " (" +
                (static_cast<size_t>(j) < std::size(kMenuLines) ? kMenuLines[j].what : "empty") + ")";
            // Plain: character i in column i + 1. Decorated: character i in column i.
            auto shownAt = [&](int col) {
                size_t index = static_cast<size_t>(decorated ? col - 1 : col - 2);
                return index < line.size() ? line[index] : ' ';
            };
            bool nothingThere = line.size() < static_cast<size_t>(decorated ? 47 : 46);
            for (int col = 47; col <= 71; ++col) {
                int ink = decorated ? (col <= 58 || nothingThere ? 7 : 15) : 10 + w;
                expectCell(col, top + j, nothingThere ? ' ' : shownAt(col), ink, what);
            }
            // Column 72: a decorated line's last shown character, otherwise the blank of the clear.
            if (decorated && !nothingThere)
                expectCell(72, top + j, shownAt(72), 15, what);
            else
                expectCell(72, top + j, ' ', 15, what);
        }
        int below = top + Room.WindowLines;
        std::string what = "divider under window " + std::to_string(w);
        const char line = Cp437("─")[0];
        // The frame's shades: its last quarter, light cyan, starts at column 59.
        for (int col = 48; col <= 58; ++col) expectCell(col, below, line, 3, what);
        for (int col = 59; col <= 72; ++col) expectCell(col, below, line, 11, what);
    }
    // Below the frame (a room of four ends on row 21) nothing of the menu stays.
    for (int row = bottomRow + 1; row <= 22; ++row)
        for (int col = 48; col <= 71; ++col)
            EXPECT_EQ(static_cast<char>(platform::ScreenChar(s, col, row)), ' ')
                << "row " << row << " column " << col;
}

INSTANTIATE_TEST_SUITE_P(People, MenuRepaint, ::testing::Values(1, 2, 3, 4));

}  // namespace
