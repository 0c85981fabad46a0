// The chat window editor from a table: keys typed into a window of a given
// height, then the window's lines, the cursor and the first editable line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "door/room/window_editor.h"

namespace {

using door::ChatWindow;

struct EditCase {
    const char* name;
    int lines;                        // the window's height
    std::string keys;                 // typed one by one
    bool local = true;                // this node's own keys
    std::vector<std::string> expect;  // lines 0.. of the window (the rest empty)
    int curLine, cursorCol, firstEditable = 0;
    bool menu = false, leave = false;
    int firstEditableBefore = 0;  // e.g. 3 under an action box
};

void PrintTo(const EditCase& c, std::ostream* out) { *out << c.name; }

std::string Word(char c, size_t n) { return std::string(n, c); }

// The canvas of a test: nothing is drawn, action lines are counted.
struct Recorder {
    std::vector<std::string> actions;
    int wipes = 0;
    door::WindowCanvas Canvas() {
        door::WindowCanvas canvas;
        canvas.foreground = [](int) {};
        canvas.moveTo = [](int, int) {};
        canvas.put = [](int, std::string_view) {};
        canvas.span = [](int, int, std::string_view) {};
        canvas.wipe = [this] { ++wipes; };
        canvas.actionLine = [this](const std::string& line) { actions.push_back(line); };
        return canvas;
    }
};

class WindowEditor : public testing::TestWithParam<EditCase> {};

TEST_P(WindowEditor, LinesCursorAndFirstEditableLine) {
    const EditCase& c = GetParam();
    ChatWindow win;
    win.WindowTop = 13;
    win.FirstEditableLine = static_cast<int16_t>(c.firstEditableBefore);
    win.CurLine = static_cast<int16_t>(c.firstEditableBefore);
    Recorder recorder;
    door::WindowCanvas canvas = recorder.Canvas();
    door::EditOutcome total;
    for (char key : c.keys) {
        door::EditOutcome o = door::EditWindow(win, c.lines, 11, static_cast<uint8_t>(key), c.local, canvas);
        total.menuRequested |= o.menuRequested;
        total.leave |= o.leave;
    }
    for (size_t l = 0; l < win.WindowText.size(); ++l) {
        std::string want = l < c.expect.size() ? c.expect[l] : std::string();
        EXPECT_EQ(win.WindowText[l], want) << "line " << l;
    }
    EXPECT_EQ(win.CurLine, c.curLine);
    EXPECT_EQ(win.CursorCol, c.cursorCol);
    EXPECT_EQ(win.FirstEditableLine, c.firstEditable);
    EXPECT_EQ(total.menuRequested, c.menu);
    EXPECT_EQ(total.leave, c.leave);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Keys, WindowEditor, testing::Values(
    EditCase{"Typing", 10, "hello", true, {"hello"}, 0, 7},
    EditCase{"ReturnStartsTheNextLine", 10, "one\rtwo", true, {"one", "two"}, 1, 5},
    EditCase{"BackspaceTakesTheLastCharacter", 10, "abc\b", true, {"ab"}, 0, 4},
    EditCase{"DeleteIsABackspace", 10, "abc\x7f", true, {"ab"}, 0, 4},
    EditCase{"BackspaceAtTheStartClimbsToTheLineAbove", 10, "ab\r\b", true, {"ab"}, 0, 4},
    EditCase{"BackspaceNeverClimbsAboveTheFirstEditableLine", 10, "\b\b", true, {"", "", "", ""}, 3, 2, 3,
             false, false, 3},
    EditCase{"NulEofAnd255DoNothing", 10, std::string("a\0\x1a\xff", 4), true, {"a"}, 0, 3},
    EditCase{"TheSeventySixthCharacterWrapsTheLastWord", 10, Word('a', 70) + " bcdef", true,
             {Word('a', 70), "bcdef"}, 1, 7},
    EditCase{"AWordWithoutABlankBreaksAtSeventySix", 10, Word('x', 77), true, {Word('x', 76), "x"}, 1, 3},
    EditCase{"AReturnOnTheLastLineWipesTheWindow", 2, "a\rb\r", true, {}, 0, 2},
    EditCase{"AWrapOnTheLastLinePagesWithTheFullLineOnTop", 2, "z\r" + Word('a', 70) + " bcdef", true,
             {Word('a', 70), "bcdef"}, 1, 7},
    EditCase{"OwnSlashQuestionOpensTheMenu", 10, "/?\r", true, {}, 0, 2, 0, true},
    EditCase{"LowerCaseSlashXLeaves", 10, "/x\r", true, {}, 0, 2, 0, false, true},
    // Another node's "/X" is its own leaving: the stored line is emptied,
    // the cursor stays behind it.
    EditCase{"SlashXFromAnotherNodeLeavesTheCursorWhereItWas", 10, "/x\r", false, {}, 0, 4},
    EditCase{"SlashQuestionFromAnotherNodeIsEmptied", 10, "/?\r", false, {}, 0, 2}));
// clang-format on

TEST(WindowEditorAction, AnActionLineFromAnotherNodeIsHandedOverAtItsReturn) {
    ChatWindow win;
    Recorder recorder;
    door::WindowCanvas canvas = recorder.Canvas();
    for (char key : std::string("\r\xDB"
                                "DBANN\r"))
        door::EditWindow(win, 10, 11, static_cast<uint8_t>(key), false, canvas);
    ASSERT_EQ(recorder.actions.size(), 1u);
    EXPECT_EQ(recorder.actions[0],
              "\xDB"
              "DBANN");
    // The same line typed here is only text.
    ChatWindow own;
    Recorder ownRecorder;
    door::WindowCanvas ownCanvas = ownRecorder.Canvas();
    for (char key : std::string("\xDB"
                                "DB\r"))
        door::EditWindow(own, 10, 11, static_cast<uint8_t>(key), true, ownCanvas);
    EXPECT_TRUE(ownRecorder.actions.empty());
}

}  // namespace
