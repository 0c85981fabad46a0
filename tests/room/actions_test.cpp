// Actions: loading "actions.dat", the ACTION box, the letter menu, the
// choosing dialogue, picture actions and actions arriving from other nodes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "door/io/door_state.h"
#include "door/room/line_entry.h"
#include "door/room/presence.h"
#include "door/room/room_state.h"
#include "door/room/run_reset.h"
#include "platform/screen.h"
#include "tests/io/scripted_caller.h"
#include "tests/support/action_room.h"
#include "tests/support/door_dir.h"
#include "tests/support/door_process.h"
#include "door/room/actions_load.h"
#include "door/room/action_menu.h"
#include "door/room/action_send.h"

using door::ActionCount;
using door::ActionTable;
using door::Door;
using door::Room;

namespace {

namespace fs = std::filesystem;

// One record of "actions.dat".
using Rec = support::ActionSpec;

std::vector<std::string> LoadedMenuNames() {
    std::vector<std::string> names;
    for (int i = 1; i <= ActionCount; ++i) names.push_back(ActionTable[i].MenuName);
    return names;
}

std::optional<std::string> ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

const platform::Screen& Scr() { return platform::LocalScreen(); }
uint8_t Ch(int col, int row) { return platform::ScreenChar(Scr(), col, row); }
uint8_t Attr(int col, int row) { return platform::ScreenAttr(Scr(), col, row); }
std::string Cells(int col, int row, int n) { return platform::ScreenRowText(Scr(), row).substr(col - 1, n); }
uint8_t A(int fore, int back) { return static_cast<uint8_t>(fore | back << 4); }

// Line 1 of a window holding an ACTION box with this sentence.
std::string SentenceLine(const std::string& s) { return "~ " + std::string(37 - s.size() / 2, ' ') + s; }

// A door run in a door directory of its own (the current directory, where
// "actions.dat" is read) with a chat directory of its own, on node 1.
class Actions : public ::testing::Test {
protected:
    void SetUp() override {
        door::ResetRoomRun();
        caller = testing_support::FreshDoor();
        saved = fs::current_path();
        fs::current_path(doorDir.Path());
        Room.ChatDir = chatDir.PathWithSlash();
        Room.MyNodeText = "1";
        Door.NodeNumber = 1;
        Door.FirstName = "ANN";
        Door.SecurityLevel = 100;
        Room.RoomLevel = 100;
        door::LoadActions();  // none yet: clears what an earlier test left
        Layout(1);
    }
    void TearDown() override { fs::current_path(saved); }

    void WriteActions(const std::vector<Rec>& records) {
        doorDir.WriteFile("actions.dat", support::ActionsFile(records));
    }
    void WriteActionsBytes(std::string_view bytes) { doorDir.WriteFile("actions.dat", bytes); }

    // The window geometry of the screen laid out for this many people.
    static void Layout(int people) {
        if (people <= 2) {
            Room.WindowLines = 10;
            Room.Window[1].WindowTop = 2;
            Room.Window[2].WindowTop = 13;
        } else if (people == 3) {
            Room.WindowLines = 6;
            Room.Window[1].WindowTop = 2;
            Room.Window[2].WindowTop = 9;
            Room.Window[3].WindowTop = 16;
        } else {
            Room.WindowLines = 4;
            for (int w = 1; w <= 4; ++w) Room.Window[w].WindowTop = static_cast<int16_t>(2 + 5 * (w - 1));
        }
        Room.ShownCount = static_cast<int16_t>(people);
    }

    // Presence files for the other people (name, node, level), then the scan
    // that fills the slots and reloads the actions for the room's level.
    void EnterRoom(const std::vector<std::tuple<std::string, int, int>>& others) {
        for (const auto& [name, node, level] : others)
            chatDir.WriteFile(
                "ONNOW" + std::to_string(node) + ".DAT",
                support::DosLines({name + " on node " + std::to_string(node), std::to_string(level)}));
        Layout(1 + static_cast<int>(others.size()));
        door::ScanRoom();
        ASSERT_EQ(Room.RoomCount, 1 + static_cast<int>(others.size()));
    }

    int SlotOf(const std::string& firstName) const {
        for (int s = 1; s < Room.RoomCount; ++s)
            if (Room.SlotName[s].rfind(firstName + " ", 0) == 0) return s;
        return 0;
    }

    std::shared_ptr<testing_support::ScriptedCaller> caller;
    support::TempDir doorDir = support::MakeDoorDir();
    support::TempDir chatDir = support::MakeChatDir();
    fs::path saved;
};

// ---------------------------------------------------------------- loading

struct LoadCase {
    const char* name;
    std::string file;
    uint16_t roomLevel;
    std::vector<std::string> menus;
};

void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }

class LoadActionsCases : public Actions, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(LoadActionsCases, KeepsTheRecordsTheRoomMayUse) {
    const LoadCase& c = GetParam();
    WriteActionsBytes(c.file);
    Room.RoomLevel = c.roomLevel;
    door::LoadActions();
    EXPECT_EQ(LoadedMenuNames(), c.menus);
}

std::vector<Rec> Numbered(int n, const std::string& level = "0") {
    std::vector<Rec> r;
    for (int i = 1; i <= n; ++i) r.push_back({level, "M" + std::to_string(i), "T" + std::to_string(i)});
    return r;
}

std::vector<std::string> Names(int from, int to) {
    std::vector<std::string> n;
    for (int i = from; i <= to; ++i) n.push_back("M" + std::to_string(i));
    return n;
}

INSTANTIATE_TEST_SUITE_P(
    Files, LoadActionsCases,
    ::testing::Values(
        LoadCase{"Empty", "", 100, {}}, LoadCase{"OnlyLineEnds", "\r\n\r\n\r\n\r\n", 100, {}},
        LoadCase{"OneRecord", support::ActionsFile({{"0", "Wave", "Waves"}}), 100, {"Wave"}},
        LoadCase{"TwentyRecordsKeepTheFirstThirteen", support::ActionsFile(Numbered(20)), 100, Names(1, 13)},
        LoadCase{"ExactlyThirteen", support::ActionsFile(Numbered(13)), 100, Names(1, 13)},
        LoadCase{
            "TooHighRecordGivesItsLetterToTheNext",
            support::ActionsFile({{"0", "A", "a"}, {"101", "B", "b"}, {"100", "C", "c"}, {"50", "D", "d"}}),
            100,
            {"A", "C", "D"}},
        LoadCase{"TooHighLastRecordIsDroppedAtTheEndOfTheFile",
                 support::ActionsFile({{"0", "A", "a"}, {"200", "B", "b"}}),
                 100,
                 {"A"}},
        LoadCase{
            "LowRoomLevelShrinksTheList",
            support::ActionsFile({{"0", "A", "a"}, {"50", "B", "b"}, {"100", "C", "c"}, {"0", "D", "d"}}),
            10,
            {"A", "D"}},
        LoadCase{"SkippedRecordsDoNotCountTowardsThirteen",
                 support::ActionsFile([] {
                     std::vector<Rec> r = Numbered(20);
                     for (int i : {1, 4, 9}) r[i].level = "500";
                     return r;
                 }()),
                 100,
                 {"M1", "M3", "M4", "M6", "M7", "M8", "M9", "M11", "M12", "M13", "M14", "M15", "M16"}},
        LoadCase{"NegativeLevelAlwaysPasses",
                 support::ActionsFile({{"-5", "Neg", "n"}, {"1", "One", "o"}}),
                 0,
                 {"Neg"}},
        LoadCase{"MostNegativeLevel", support::ActionsFile({{"-32768", "Neg", "n"}}), 0, {"Neg"}},
        LoadCase{
            "LevelAboveSignedRangeOfRoom", support::ActionsFile({{"32767", "Top", "t"}}), 65535, {"Top"}},
        LoadCase{"LeadingBlanksAndSignAreANumber",
                 support::ActionsFile({{"   7", "A", "a"}, {"+8", "B", "b"}}),
                 10,
                 {"A", "B"}},
        LoadCase{"WordLevelStopsLoadingAndIsDropped",
                 support::ActionsFile({{"0", "A", "a"}, {"0", "B", "b"}, {"ten", "C", "c"}, {"0", "D", "d"}}),
                 100,
                 {"A", "B"}},
        LoadCase{"HexLevelIsNotADecimalNumber",
                 support::ActionsFile({{"0", "A", "a"}, {"$10", "B", "b"}, {"0", "C", "c"}}),
                 100,
                 {"A"}},
        LoadCase{"LevelBeyondSixteenBitsIsNotANumber",
                 support::ActionsFile({{"0", "A", "a"}, {"40000", "B", "b"}, {"0", "C", "c"}}),
                 65535,
                 {"A"}},
        LoadCase{"BlankLevelLineStopsLoading",
                 support::ActionsFile({{"0", "A", "a"}, {"", "B", "b"}, {"0", "C", "c"}}),
                 100,
                 {"A"}},
        LoadCase{"TrailingEmptyLineAfterTheLastRecordIsHarmless",
                 support::ActionsFile({{"0", "A", "a"}, {"0", "B", "b"}}) + "\r\n",
                 100,
                 {"A", "B"}},
        LoadCase{"CtrlZEndsTheFile",
                 support::ActionsFile({{"0", "A", "a"}}) + "\x1a" + support::ActionsFile({{"0", "B", "b"}}),
                 100,
                 {"A"}},
        LoadCase{"LoneCrAndLoneLfEndLines", "0\rA\ra\rNONE\r0\nB\nb\nNONE\n", 100, {"A", "B"}},
        LoadCase{"LastLineWithoutLineEnd", "0\r\nA\r\na\r\nNONE", 100, {"A"}}),
    [](const ::testing::TestParamInfo<LoadCase>& p) { return std::string(p.param.name); });

TEST_F(Actions, MissingFileLoadsNothingAndClearsTheTable) {
    WriteActions({{"0", "A", "a"}});
    door::LoadActions();
    ASSERT_EQ(ActionCount, 1);
    fs::remove(doorDir.PathOf("actions.dat"));
    door::LoadActions();
    EXPECT_EQ(ActionCount, 0);
    EXPECT_EQ(ActionTable[1].MenuName, "");
}

TEST_F(Actions, FileNameIgnoresCase) {
    doorDir.WriteFile("ACTIONS.DAT", support::ActionsFile({{"0", "Wave", "w"}}));
    door::LoadActions();
    EXPECT_EQ(LoadedMenuNames(), std::vector<std::string>{"Wave"});
}

TEST_F(Actions, RecordFieldsAreKeptAsWritten) {
    WriteActions({{" -3", " Hug me ", "Hugs %1 warmly  ", "HEART.ANS"}});
    door::LoadActions();
    ASSERT_EQ(ActionCount, 1);
    EXPECT_EQ(ActionTable[1].MinLevel, -3);
    EXPECT_EQ(ActionTable[1].MenuName, " Hug me ");
    EXPECT_EQ(ActionTable[1].Text, "Hugs %1 warmly  ");
    EXPECT_EQ(ActionTable[1].PictureFile, "HEART.ANS");
}

TEST_F(Actions, RecordCutInTheMiddleIsKeptWithWhatWasThere) {
    WriteActionsBytes(support::ActionsFile({{"0", "A", "a"}}) + "5\r\nHalf\r\nHalf a sent");
    door::LoadActions();
    ASSERT_EQ(ActionCount, 2);
    EXPECT_EQ(ActionTable[2].MinLevel, 5);
    EXPECT_EQ(ActionTable[2].MenuName, "Half");
    EXPECT_EQ(ActionTable[2].Text, "Half a sent");
    EXPECT_EQ(ActionTable[2].PictureFile, "");
}

TEST_F(Actions, LongLinesAreCutAt255AndTheRestSkipped) {
    std::string huge(100 * 1024, 'x');
    WriteActionsBytes(support::DosLines({"0", huge, "y" + huge, "NONE", "0", "Next", "n", "NONE"}));
    door::LoadActions();
    ASSERT_EQ(LoadedMenuNames(), (std::vector<std::string>{std::string(255, 'x'), "Next"}));
    EXPECT_EQ(ActionTable[1].Text, "y" + std::string(254, 'x'));
    EXPECT_EQ(ActionTable[1].PictureFile, "NONE");
}

TEST_F(Actions, BinaryBytesAreKeptInTheTexts) {
    std::string odd = std::string("a\0b", 3) + "\x01\x7f\xdb\xff";
    WriteActionsBytes(support::DosLines({"0", odd, odd, "NONE", "0", "B", "b", "NONE"}));
    door::LoadActions();
    ASSERT_EQ(ActionCount, 2);
    EXPECT_EQ(ActionTable[1].MenuName, odd);
    EXPECT_EQ(ActionTable[2].MenuName, "B");
}

TEST_F(Actions, ReloadAfterALowerLevelEntersShrinksTheList) {
    WriteActions({{"0", "A", "a"}, {"50", "B", "b"}, {"100", "C", "c"}});
    door::LoadActions();
    ASSERT_EQ(ActionCount, 3);
    EnterRoom({{"BOB", 2, 40}});
    EXPECT_EQ(Room.RoomLevel, 40);
    EXPECT_EQ(LoadedMenuNames(), std::vector<std::string>{"A"});
    EXPECT_EQ(ActionTable[2].MenuName, "");  // no stale record behind the list
}

TEST_F(Actions, LettersName13ActionsOfEitherCase) {
    WriteActions(Numbered(13));
    door::LoadActions();
    EXPECT_EQ(door::ActionLetter(1), 'A');
    EXPECT_EQ(door::ActionLetter(13), 'M');
    EXPECT_EQ(door::ActionOfLetter('A'), 1);
    EXPECT_EQ(door::ActionOfLetter('m'), 13);
    EXPECT_EQ(door::ActionOfLetter('N'), 0);
    EXPECT_EQ(door::ActionOfLetter('Q'), 0);
    EXPECT_EQ(door::ActionOfLetter('@'), 0);
}

TEST_F(Actions, TheSampleActionsFitTheRoom) {
    const std::string sample = std::string(PARLOUR_SOURCE_DIR) + "/sample/";
    auto file = ReadWhole(sample + "actions.dat");
    ASSERT_TRUE(file.has_value());
    WriteActionsBytes(*file);
    for (auto [level, count] : {std::pair{0, 7}, {50, 10}, {100, 13}}) {
        Room.RoomLevel = static_cast<uint16_t>(level);
        door::LoadActions();
        EXPECT_EQ(ActionCount, count) << "room level " << level;
    }
    int pictures = 0;
    for (int i = 1; i <= ActionCount; ++i) {
        const door::ActionRecord& a = ActionTable[i];
        SCOPED_TRACE(a.MenuName);
        EXPECT_LE(a.MenuName.size(), 14u);
        std::string s = a.Text;
        if (size_t at = s.find("%1"); at != std::string::npos) s.replace(at, 2, std::string(15, 'N'));
        EXPECT_LE(s.size(), 75u);
        if (a.PictureFile == "NONE") continue;
        ++pictures;
        auto picture = ReadWhole(sample + a.PictureFile);
        ASSERT_TRUE(picture.has_value());
        size_t lines = 0;
        for (size_t at = 0; (at = picture->find("\r\n", at)) != std::string::npos; at += 2) ++lines;
        EXPECT_LE(lines, 8u);
    }
    EXPECT_GE(pictures, 2);
}

// ---------------------------------------------------------------- FirstWord

TEST(FirstWord, TextUpToAndIncludingTheFirstBlank) {
    EXPECT_EQ(door::FirstWord("BOB on node 2"), "BOB ");
    EXPECT_EQ(door::FirstWord("BOB"), "");
    EXPECT_EQ(door::FirstWord(""), "");
    EXPECT_EQ(door::FirstWord(" lead"), " ");
    EXPECT_EQ(door::FirstWord("a  b"), "a ");
}

// ---------------------------------------------------------------- ShowAction

std::string BoxTop() {
    return "\xC9" + std::string(29, '\xCD') + "[  ACTION  ]" + std::string(34, '\xCD') + "\xBB";
}
std::string BoxBottom() { return "\xC8" + std::string(75, '\xCD') + "\xBC"; }

TEST_F(Actions, ShowActionDrawsTheBoxInTheWindow) {
    WriteActions({{"0", "Hug", "Hugs %1 warmly"}});
    door::LoadActions();
    door::ShowAction(2, 1, "BOB");
    const door::ChatWindow& win = Room.Window[2];

    EXPECT_EQ(Cells(2, 13, 77), BoxTop());
    EXPECT_EQ(Ch(2, 14), 0xBA);
    EXPECT_EQ(Ch(78, 14), 0xBA);
    EXPECT_EQ(Ch(79, 14), 0xB3);
    EXPECT_EQ(Cells(2, 15, 77), BoxBottom());
    // "Hugs BOB warmly" is 15 long: it starts in column 41 - 7.
    EXPECT_EQ(Cells(3, 14, 75), std::string(31, ' ') + "Hugs BOB warmly" + std::string(29, ' '));

    // Colours: the frame in window colour + 2 (red quarters for window 2),
    // the right bar white, the closing frame bar light cyan.
    EXPECT_EQ(Attr(2, 13), A(4, 0));
    EXPECT_EQ(Attr(2, 14), A(4, 0));
    EXPECT_EQ(Attr(78, 14), A(15, 0));
    EXPECT_EQ(Attr(79, 14), A(11, 0));
    EXPECT_EQ(Attr(78, 15), A(15, 0));

    EXPECT_EQ(win.WindowText[0], "~" + BoxTop());
    EXPECT_EQ(win.WindowText[1], "~ " + std::string(30, ' ') + "Hugs BOB warmly");
    EXPECT_EQ(win.WindowText[2], "~" + BoxBottom());
    EXPECT_EQ(win.WindowText[3], "");
    EXPECT_EQ(win.FirstEditableLine, 3);
    EXPECT_EQ(win.CurLine, 2);
    EXPECT_EQ(win.CursorCol, 2);
}

TEST_F(Actions, ShowActionClearsTheWindowFirst) {
    WriteActions({{"0", "Wave", "Waves"}});
    door::LoadActions();
    Room.Window[1].WindowText[5] = "old text";
    door::ShowAction(1, 1, "");
    EXPECT_EQ(Room.Window[1].WindowText[5], "");
    EXPECT_EQ(Cells(2, 2, 77), BoxTop());  // window 1 starts on row 2
    EXPECT_EQ(Attr(3, 2), A(3, 0));        // window 1's frame colour is 3
}

struct SentenceCase {
    const char* name;
    std::string text, target, shown;
};

void PrintTo(const SentenceCase& c, std::ostream* os) { *os << c.name; }

class ShowActionSentence : public Actions, public ::testing::WithParamInterface<SentenceCase> {};

TEST_P(ShowActionSentence, PlacesTheSentenceInTheMiddle) {
    const SentenceCase& c = GetParam();
    WriteActions({{"0", "X", c.text}});
    door::LoadActions();
    door::ShowAction(2, 1, c.target);
    int start = 41 - static_cast<int>(c.shown.size() / 2);
    int n = 40 - static_cast<int>(c.shown.size() / 2);
    EXPECT_EQ(Room.Window[2].WindowText[1], "~ " + std::string(static_cast<size_t>(n - 3), ' ') + c.shown);
    // The last column of a 75-character sentence lies under the frame's right bar.
    size_t visible = std::min<size_t>(c.shown.size(), static_cast<size_t>(78 - start));
    EXPECT_EQ(Cells(start, 14, static_cast<int>(visible)), c.shown.substr(0, visible));
    EXPECT_EQ(Ch(start - 1, 14), ' ');
}

const std::string kTooLong = "TELL SYSOP THIS ACTION COMMAND IS TO LONG TO DISPLAY";

INSTANTIATE_TEST_SUITE_P(
    Texts, ShowActionSentence,
    ::testing::Values(SentenceCase{"TargetAtTheStart", "%1 is hugged", "BOB", "BOB is hugged"},
                      SentenceCase{"OnlyTheFirstTargetIsReplaced", "%1 and %1", "BOB", "BOB and %1"},
                      SentenceCase{"NoTargetMark", "Waves at all", "BOB", "Waves at all"},
                      SentenceCase{"EmptyTargetLeavesTheBlanks", "Hugs %1 warmly", "", "Hugs  warmly"},
                      SentenceCase{"TrailingBlanksDoNotCount", "Hugs %1   ", "", "Hugs"},
                      SentenceCase{"Exactly75", std::string(75, 'e'), "", std::string(75, 'e')},
                      SentenceCase{"Exactly75WithTrailingBlanks", std::string(75, 'e') + "    ", "",
                                   std::string(75, 'e')},
                      SentenceCase{"SeventySixIsTooLong", std::string(76, 's'), "", kTooLong},
                      SentenceCase{"TargetMakesItTooLong", std::string(72, 't') + "%1", "BOBBY", kTooLong},
                      SentenceCase{"TargetMakesItExactly75", std::string(70, 't') + "%1", "BOBBY",
                                   std::string(70, 't') + "BOBBY"},
                      SentenceCase{"EmptySentence", "", "", ""}),
    [](const ::testing::TestParamInfo<SentenceCase>& p) { return std::string(p.param.name); });

TEST_F(Actions, ShowActionOfAnUnknownActionDrawsAnEmptyBox) {
    door::ShowAction(2, 20, "X");
    EXPECT_EQ(Cells(2, 13, 77), BoxTop());
    EXPECT_EQ(Room.Window[2].WindowText[1], "~ " + std::string(37, ' '));
}

// ---------------------------------------------------------------- ChooseLetter

// What one entry row of the menu looks like: text and attributes, columns 48 to 71.
void ExpectEntryRow(int row, const std::string& label, const std::vector<uint8_t>& labelAttrs) {
    SCOPED_TRACE("row " + std::to_string(row));
    EXPECT_EQ(Cells(48, row, 24), "\xDB\xDD  " + label + "\xDE\xDB");
    EXPECT_EQ(Attr(48, row), A(7, 0));
    EXPECT_EQ(Attr(49, row), A(8, 7));
    EXPECT_EQ(Attr(50, row), A(15, 0));
    EXPECT_EQ(Attr(51, row), A(15, 0));
    for (int i = 0; i < 18; ++i) EXPECT_EQ(Attr(52 + i, row), labelAttrs[i]) << "column " << 52 + i;
    EXPECT_EQ(Attr(70, row), A(8, 7));
    EXPECT_EQ(Attr(71, row), A(7, 0));
}

// "[" letter "] " and 14 characters in red, light red, light grey and white quarters.
std::vector<uint8_t> KeyedAttrs() {
    std::vector<uint8_t> a = {A(4, 0), A(15, 0), A(4, 0), A(4, 0)};
    for (int i = 0; i < 14; ++i)
        a.push_back(i < 3 ? A(4, 0) : i < 6 ? A(12, 0) : i < 10 ? A(7, 0) : A(15, 0));
    return a;
}

// 18 characters in quarters of 4, 4, 5 and 5.
std::vector<uint8_t> Quarters(int a, int b, int c, int d) {
    std::vector<uint8_t> v;
    for (int i = 0; i < 18; ++i) v.push_back(A(i < 4 ? a : i < 8 ? b : i < 13 ? c : d, 0));
    return v;
}

TEST_F(Actions, ChooseLetterDrawsTheActionMenuCellByCell) {
    WriteActions({{"0", "Wave", "w"}, {"0", "A very long menu name", "l"}});
    door::LoadActions();
    door::ChooseLetter("    Action Menu!    ", door::LetterList::Actions);

    EXPECT_EQ(Cells(48, 2, 24), "\xDA" + std::string(22, '\xC4') + "\xBF");
    EXPECT_EQ(Cells(48, 3, 24), "\xB3     Action Menu!     \xB3");
    EXPECT_EQ(Cells(48, 4, 24), "\xC0" + std::string(22, '\xC4') + "\xD9");
    EXPECT_EQ(Cells(48, 5, 24), "\xDB" + std::string(22, '\xDF') + "\xDB");
    for (int col = 48; col <= 71; ++col) {
        SCOPED_TRACE("column " + std::to_string(col));
        EXPECT_EQ(Attr(col, 2), A(15, 7));
        EXPECT_EQ(Attr(col, 3), col <= 49 ? A(15, 7) : A(0, 7));
        EXPECT_EQ(Attr(col, 4), A(0, 7));
        EXPECT_EQ(Attr(col, 5), A(7, 0));
        EXPECT_EQ(Attr(col, 11), A(7, 0));
    }
    ExpectEntryRow(6, "[A] Wave          ", KeyedAttrs());
    ExpectEntryRow(7, "[B] A very long me", KeyedAttrs());
    ExpectEntryRow(8, "[Q] Quit          ", KeyedAttrs());
    ExpectEntryRow(9, "-=-=-=-=-=-=-=-=- ", Quarters(15, 7, 13, 5));
    ExpectEntryRow(10, "Choose Letter     ", Quarters(7, 3, 9, 1));
    EXPECT_EQ(Cells(48, 11, 24), "\xDB" + std::string(22, '\xDC') + "\xDB");
    // Nothing beside the menu or below it is touched.
    for (int row = 1; row <= 12; ++row) {
        EXPECT_EQ(Ch(47, row), ' ');
        EXPECT_EQ(Ch(72, row), ' ');
    }
    EXPECT_EQ(Cells(48, 12, 24), std::string(24, ' '));
    EXPECT_EQ(Scr().col, 66);
    EXPECT_EQ(Scr().row, 10);
    EXPECT_EQ(door::ChooseLetterRow(door::LetterList::Actions), 10);
}

TEST_F(Actions, ChooseLetterWithoutActionsOffersOnlyQuit) {
    door::ChooseLetter("    Action Menu!    ", door::LetterList::Actions);
    ExpectEntryRow(6, "[Q] Quit          ", KeyedAttrs());
    EXPECT_EQ(Cells(48, 8, 24), "\xDB\xDD  Choose Letter     \xDE\xDB");
    EXPECT_EQ(Cells(48, 9, 24), "\xDB" + std::string(22, '\xDC') + "\xDB");
    EXPECT_EQ(Scr().row, 8);
}

TEST_F(Actions, ChooseLetterWithThirteenActionsReachesRow22) {
    WriteActions(Numbered(13));
    door::LoadActions();
    door::ChooseLetter("    Action Menu!    ", door::LetterList::Actions);
    EXPECT_EQ(Cells(48, 18, 24), "\xDB\xDD  [M] M13           \xDE\xDB");
    EXPECT_EQ(Cells(48, 19, 24), "\xDB\xDD  [Q] Quit          \xDE\xDB");
    EXPECT_EQ(Cells(48, 22, 24), "\xDB" + std::string(22, '\xDC') + "\xDB");
    EXPECT_EQ(Scr().row, 21);
}

TEST_F(Actions, ChooseLetterListsThePeopleByFirstName) {
    EnterRoom({{"BOB", 2, 10}, {"CAROLINE", 3, 10}});
    door::ChooseLetter("   Send to Whom!    ", door::LetterList::People);
    EXPECT_EQ(Cells(48, 3, 24), "\xB3    Send to Whom!     \xB3");
    for (int s = 1; s <= 2; ++s) {
        std::string first = door::FirstWord(Room.SlotName[s]);
        first.resize(14, ' ');
        EXPECT_EQ(Cells(48, 5 + s, 24),
                  "\xDB\xDD  [" + std::string(1, static_cast<char>('A' + s - 1)) + "] " + first + "\xDE\xDB");
    }
    EXPECT_EQ(Cells(48, 8, 24), "\xDB\xDD  [Q] Quit          \xDE\xDB");
    EXPECT_EQ(door::ChooseLetterRow(door::LetterList::People), 10);
}

TEST_F(Actions, ChooseLetterDrawsNoTextMenuForRip) {
    WriteActions({{"0", "Wave", "w"}});
    door::LoadActions();
    Room.RipMode = true;
    door::ChooseLetter("    Action Menu!    ", door::LetterList::Actions);
    EXPECT_EQ(Cells(48, 2, 24), std::string(24, ' '));
}

// ---------------------------------------------------------------- choosing and sending

std::string Message(char letter, const std::string& target) {
    return "\r\xDB"
           "D" +
           std::string(1, letter) + target + "\r";
}

TEST_F(Actions, AloneTheActionIsShownInTheOwnWindowAndSentToNobody) {
    WriteActions({{"0", "Wave", "Waves at %1"}});
    door::LoadActions();
    Room.ActionMenuRequested = true;
    caller->Type("a");
    door::RunActionChoice(door::RoomExchangeSteps());
    EXPECT_FALSE(Room.ActionMenuRequested);
    EXPECT_EQ(Room.Window[2].WindowText[1], SentenceLine("Waves at"));
    EXPECT_EQ(Room.Window[2].CurLine, 3);
    EXPECT_EQ(Room.Window[2].FirstEditableLine, 3);
    for (int s = 0; s < door::kSlotCount; ++s) EXPECT_EQ(Room.Queue[s].first, "");
}

TEST_F(Actions, TheKeyIsEchoedOnTheChooseLetterRow) {
    WriteActions({{"0", "Wave", "w"}, {"0", "Grin", "g"}});
    door::LoadActions();
    Room.ActionMenuRequested = true;
    caller->Type("z");
    door::RunActionChoice(door::RoomExchangeSteps());
    EXPECT_NE(caller->TakeSent().find("\x1b[10;66fz"), std::string::npos);
    EXPECT_FALSE(Room.ActionMenuRequested);
    EXPECT_EQ(Room.Window[2].WindowText[0], "");  // any other key plays nothing
}

TEST_F(Actions, InARoomOfTwoNoTargetIsAsked) {
    WriteActions({{"0", "Hug", "Hugs %1"}});
    door::LoadActions();
    EnterRoom({{"BOB", 2, 100}});
    Room.ActionMenuRequested = true;
    caller->Type("AB");
    door::RunActionChoice(door::RoomExchangeSteps());
    EXPECT_EQ(Room.Queue[1].first, Message('A', ""));
    EXPECT_FALSE(Room.SentFlag[1]);
    EXPECT_EQ(Room.Window[2].WindowText[1], SentenceLine("Hugs"));
    ASSERT_EQ(caller->typed.size(), 1u);  // the second key was not read by the menu
}

TEST_F(Actions, InARoomOfThreeTheTargetIsChosen) {
    WriteActions({{"0", "Wave", "Waves"}, {"0", "Hug", "Hugs %1 warmly"}});
    door::LoadActions();
    EnterRoom({{"BOB", 2, 100}, {"CAROL", 3, 100}});
    int carol = SlotOf("CAROL");
    ASSERT_NE(carol, 0);
    Room.ActionMenuRequested = true;
    caller->Type("b");
    caller->Type(std::string(1, static_cast<char>('a' + carol - 1)));
    door::RunActionChoice(door::RoomExchangeSteps());
    for (int s = 1; s <= 2; ++s) EXPECT_EQ(Room.Queue[s].first, Message('B', "CAROL")) << "slot " << s;
    EXPECT_EQ(Room.Window[3].WindowText[1], SentenceLine("Hugs CAROL warmly"));
    EXPECT_EQ(Room.Window[3].CurLine, 3);
}

TEST_F(Actions, AnUntargetedActionInARoomOfThreeAsksNoOne) {
    WriteActions({{"0", "Wave", "Waves"}});
    door::LoadActions();
    EnterRoom({{"BOB", 2, 100}, {"CAROL", 3, 100}});
    Room.ActionMenuRequested = true;
    caller->Type("AA");
    door::RunActionChoice(door::RoomExchangeSteps());
    EXPECT_EQ(Room.Queue[1].first, Message('A', ""));
    EXPECT_EQ(Room.Queue[2].first, Message('A', ""));
    EXPECT_EQ(caller->typed.size(), 1u);
}

TEST_F(Actions, ATargetKeyBeyondThePeopleOrQuitCancels) {
    WriteActions({{"0", "Hug", "Hugs %1"}});
    door::LoadActions();
    EnterRoom({{"BOB", 2, 100}, {"CAROL", 3, 100}});
    for (const char* keys : {"AC", "Aq", "AQ", "A@", "A\r"}) {
        SCOPED_TRACE(keys);
        Room.ActionMenuRequested = true;
        caller->Type(keys);
        door::RunActionChoice(door::RoomExchangeSteps());
        EXPECT_FALSE(Room.ActionMenuRequested);
        EXPECT_EQ(Room.Queue[1].first, "");
        EXPECT_EQ(Room.Queue[2].first, "");
        EXPECT_EQ(Room.Window[3].WindowText[1], "");
    }
}

TEST_F(Actions, TheRoomChangingWhileTheMenuIsOpenClosesItUnchosen) {
    WriteActions({{"0", "Wave", "Waves"}});
    door::LoadActions();
    EnterRoom({{"BOB", 2, 100}});
    fs::remove(chatDir.PathOf("ONNOW2.DAT"));
    Room.ActionMenuRequested = true;
    caller->Type("A");
    door::RunActionChoice(door::RoomExchangeSteps());
    EXPECT_FALSE(Room.ActionMenuRequested);
    EXPECT_EQ(Room.RoomCount, 1);
    EXPECT_EQ(Room.Queue[1].first, "");
    EXPECT_EQ(Room.Window[2].WindowText[1], "");
    EXPECT_EQ(caller->typed.size(), 1u);  // the key stays for the room
}

TEST_F(Actions, TheExchangeGoesOnWhileTheMenuWaits) {
    WriteActions({{"0", "Wave", "Waves"}});
    door::LoadActions();
    EnterRoom({{"BOB", 2, 100}});
    chatDir.WriteFile("FNODC2.1", "x");     // a character from BOB
    chatDir.WriteFile("FNODC1.2", "\xff");  // BOB's mailbox from us is free
    Room.Queue[1].first = "y";
    Room.ActionMenuRequested = true;
    caller->Type("Q");
    door::RunActionChoice(door::RoomExchangeSteps());
    EXPECT_EQ(Room.Window[1].WindowText[0], "x");
    EXPECT_EQ(chatDir.ReadFile("FNODC2.1"), "\xff");
    EXPECT_EQ(chatDir.ReadFile("FNODC1.2"), "y");
}

TEST_F(Actions, SendActionAppendsToWhatIsAlreadyQueued) {
    WriteActions({{"0", "Wave", "Waves"}});
    door::LoadActions();
    EnterRoom({{"BOB", 2, 100}});
    door::QueueChar(1, 'h');
    door::SendAction('A', "");
    EXPECT_EQ(Room.Queue[1].first, "h" + Message('A', ""));
}

// ---------------------------------------------------------------- pictures

const std::string kPicture = support::DosLines({"\x1b[1;31m\xDC\xDB\xDB\xDC", "\xDF\xDB\xDB\xDF \x1b[0mHI"});

TEST_F(Actions, PictureActionInARoomOfTwoSharesThePicture) {
    WriteActions({{"0", "Heart", "Loves %1", "HEART.ANS"}});
    doorDir.WriteFile("HEART.ANS", kPicture);
    door::LoadActions();
    EnterRoom({{"BOB", 2, 100}});
    door::SendAction('A', "");
    EXPECT_EQ(chatDir.ReadFile("WAIT.ANS"), kPicture);
    EXPECT_EQ(Room.Queue[1].first, Message('A', ""));
    const door::ChatWindow& own = Room.Window[2];
    EXPECT_EQ(own.CurLine, 9);
    EXPECT_EQ(own.FirstEditableLine, 9);
    EXPECT_EQ(Cells(1, 13, 4), "\xDC\xDB\xDB\xDC");
    EXPECT_EQ(Attr(2, 13), A(12, 0));
    EXPECT_EQ(Cells(1, 14, 7), "\xDF\xDB\xDB\xDF HI");
}

TEST_F(Actions, PictureActionAloneIsShownAndSentToNobody) {
    WriteActions({{"0", "Heart", "Loves", "HEART.ANS"}});
    doorDir.WriteFile("HEART.ANS", kPicture);
    door::LoadActions();
    door::SendAction('A', "");
    EXPECT_EQ(chatDir.ReadFile("WAIT.ANS"), kPicture);
    EXPECT_EQ(Room.Queue[1].first, "");
    EXPECT_EQ(Cells(1, 13, 4), "\xDC\xDB\xDB\xDC");
}

TEST_F(Actions, PictureCopyTakesAtMost50LinesEachEndedByCrLf) {
    std::vector<std::string> lines;
    for (int i = 1; i <= 60; ++i) lines.push_back("line " + std::to_string(i));
    WriteActions({{"0", "Long", "l", "LONG.ANS"}});
    // Lone LF line ends in the picture become CR LF in the copy.
    std::string lf;
    for (const std::string& l : lines) lf += l + "\n";
    doorDir.WriteFile("LONG.ANS", lf);
    door::LoadActions();
    door::SendAction('A', "");
    lines.resize(50);
    EXPECT_EQ(chatDir.ReadFile("WAIT.ANS"), support::DosLines(lines));
}

TEST_F(Actions, MissingPictureSendsNothingAndLeavesTheSharedPicture) {
    WriteActions({{"0", "Gone", "g", "GONE.ANS"}});
    door::LoadActions();
    chatDir.WriteFile("WAIT.ANS", "earlier picture\r\n");
    EnterRoom({{"BOB", 2, 100}});
    door::SendAction('A', "");
    EXPECT_EQ(chatDir.ReadFile("WAIT.ANS"), "earlier picture\r\n");
    EXPECT_EQ(Room.Queue[1].first, "");
    const std::string missing = "File GONE.ANS missing - please inform sysop";
    EXPECT_EQ(Cells(1, 13, static_cast<int>(missing.size())), missing);
}

TEST_F(Actions, PictureActionInARoomOfThreeIsASentence) {
    WriteActions({{"0", "Heart", "Loves %1", "HEART.ANS"}});
    doorDir.WriteFile("HEART.ANS", kPicture);
    door::LoadActions();
    EnterRoom({{"BOB", 2, 100}, {"CAROL", 3, 100}});
    door::SendAction('A', "BOB");
    EXPECT_FALSE(chatDir.Exists("WAIT.ANS"));
    EXPECT_EQ(Room.Queue[1].first, Message('A', "BOB"));
    EXPECT_EQ(Room.Window[3].WindowText[1], SentenceLine("Loves BOB"));
}

// ---------------------------------------------------------------- receiving

// Feeds characters from another node into window w, as the exchange does.
void Arrive(int w, std::string_view chars) {
    for (char c : chars) door::ProcessChar(w, static_cast<uint8_t>(c), false);
}

TEST_F(Actions, AnArrivingActionIsBoxedInTheSendersWindow) {
    WriteActions({{"0", "Wave", "Waves"}, {"0", "Hug", "Hugs %1"}});
    door::LoadActions();
    EnterRoom({{"BOB", 2, 100}, {"CAROL", 3, 100}});
    Arrive(1, "hi" + Message('B', "ANN"));
    const door::ChatWindow& win = Room.Window[1];
    EXPECT_EQ(win.WindowText[1], SentenceLine("Hugs ANN"));
    EXPECT_EQ(Cells(2, 2, 77), BoxTop());
    EXPECT_EQ(win.CurLine, 3);  // the line end after the box
    EXPECT_EQ(win.FirstEditableLine, 3);
}

TEST_F(Actions, AnArrivingRecordIsDrawnInBlack) {
    WriteActions({{"0", "Wave", "Waves"}});
    door::LoadActions();
    EnterRoom({{"BOB", 2, 100}, {"CAROL", 3, 100}});
    Arrive(1,
           "\r\xDB"
           "DAJOE");  // the record on line 1 (row 3), from column 2
    EXPECT_EQ(Attr(3, 3), A(11, 0));
    for (int col = 4; col <= 7; ++col) EXPECT_EQ(Attr(col, 3), A(0, 0)) << "column " << col;
}

TEST_F(Actions, AnArrivingPictureActionShowsTheSharedPicture) {
    WriteActions({{"0", "Heart", "Loves", "HEART.ANS"}});
    door::LoadActions();
    EnterRoom({{"BOB", 2, 100}});
    chatDir.WriteFile("WAIT.ANS", kPicture);
    Arrive(1, Message('A', ""));
    const door::ChatWindow& win = Room.Window[1];
    EXPECT_EQ(Cells(1, 2, 4), "\xDC\xDB\xDB\xDC");
    EXPECT_EQ(win.CurLine, 9);  // WindowLines - 2, then the line end
    EXPECT_EQ(win.FirstEditableLine, 9);
}

// The shared picture is a file anyone who can write the chat directory
// can replace: its colours and cursor moves are drawn, no other control
// sequence of it reaches the caller.
TEST_F(Actions, AnArrivingPictureSendsOnlyTheDoorsOwnControls) {
    WriteActions({{"0", "Heart", "Loves", "HEART.ANS"}});
    door::LoadActions();
    EnterRoom({{"BOB", 2, 100}});
    caller->TakeSent();
    chatDir.WriteFile("WAIT.ANS",
                      "\x1b]0;TITLE\x07\x1b]52;c;Y2xpcA==\x07\x1bP1$qm\x1b\\\x9b"
                      "6n\x1b[6n\x1b[?1000h" +
                          kPicture);
    Arrive(1, Message('A', ""));
    const std::string sent = caller->TakeSent();
    for (const std::string control : {"\x1b]", "\x1bP", "\x9b", "\x1b\\", "\x1b[6n", "\x1b[?"})
        EXPECT_EQ(sent.find(control), std::string::npos)
            << support::Escaped(control) << " reached the caller";
    EXPECT_NE(sent.find("\x1b[1;31m\xDC\xDB\xDB\xDC"), std::string::npos) << support::Escaped(sent);
}

TEST_F(Actions, AnArrivingPictureWithoutTheSharedPictureSaysItIsMissing) {
    WriteActions({{"0", "Heart", "Loves", "HEART.ANS"}});
    door::LoadActions();
    EnterRoom({{"BOB", 2, 100}});
    door::ReceiveAction(1,
                        "\xDB"
                        "DA");
    EXPECT_EQ(Cells(1, 2, 5), "File ");
    EXPECT_NE(platform::ScreenRowText(Scr(), 2).find("WAIT.ANS missing"), std::string::npos);
}

TEST_F(Actions, AnArrivingLetterThisNodeDoesNotHoldShowsAnEmptyBox) {
    WriteActions({{"0", "Wave", "Waves"}});
    door::LoadActions();
    EnterRoom({{"BOB", 2, 100}, {"CAROL", 3, 100}});
    door::ReceiveAction(1,
                        "\xDB"
                        "Dz");
    EXPECT_EQ(Cells(2, 2, 77), BoxTop());
    EXPECT_EQ(Room.Window[1].WindowText[1], "~ " + std::string(37, ' '));
}

}  // namespace
