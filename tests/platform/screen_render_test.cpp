#include "platform/screen_render.h"

#include <gtest/gtest.h>
#include <vterm.h>

#include "platform/cp437.h"

namespace platform {
namespace {

// ANSI colour index (red is 1, blue 4) as the PC colour number.
int PcColour(const VTermColor& colour) {
    static const int kPcOfAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    if (!VTERM_COLOR_IS_INDEXED(&colour)) return -1;
    int index = colour.indexed.idx;
    return index < 16 ? kPcOfAnsi[index & 7] + (index & 8) : -1;
}

// A libvterm terminal that the renderer's output is fed into, read back cell by cell.
class RenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        vt_ = vterm_new(kScreenRows, kScreenCols);
        vterm_set_utf8(vt_, 1);
        vs_ = vterm_obtain_screen(vt_);
        static const VTermScreenCallbacks callbacks = {nullptr,
                                                       nullptr,
                                                       nullptr,
                                                       &RenderTest::OnProp,
                                                       &RenderTest::OnBell,
                                                       nullptr,
                                                       &RenderTest::OnScrollOff,
                                                       nullptr};
        vterm_screen_set_callbacks(vs_, &callbacks, this);
        vterm_screen_reset(vs_, 1);
        ScreenReset(screen_);
    }
    void TearDown() override { vterm_free(vt_); }

    static int OnProp(VTermProp prop, VTermValue* val, void* user) {
        if (prop == VTERM_PROP_CURSORVISIBLE) static_cast<RenderTest*>(user)->cursorVisible_ = val->boolean;
        return 1;
    }
    static int OnBell(void* user) {
        ++static_cast<RenderTest*>(user)->bells_;
        return 1;
    }
    static int OnScrollOff(int, const VTermScreenCell*, void* user) {
        ++static_cast<RenderTest*>(user)->scrolled_;
        return 1;
    }

    void Feed(const std::string& bytes) { vterm_input_write(vt_, bytes.data(), bytes.size()); }

    std::string Render() {
        std::string out = RenderDiff(state_, screen_);
        Feed(out);
        return out;
    }

    VTermScreenCell Cell(int col, int row) {
        VTermScreenCell cell;
        vterm_screen_get_cell(vs_, VTermPos{row - 1, col - 1}, &cell);
        return cell;
    }

    std::string CellText(int col, int row) {
        VTermScreenCell cell = Cell(col, row);
        std::string text;
        for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i] != 0; ++i) text += Utf8(cell.chars[i]);
        return text.empty() ? " " : text;
    }

    std::string RowText(int row) {
        std::string text;
        for (int col = 1; col <= kScreenCols; ++col) text += CellText(col, row);
        return text;
    }

    std::pair<int, int> Cursor() {
        VTermPos pos;
        vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
        return {pos.col + 1, pos.row + 1};
    }

    // Puts text at a place in the current attribute.
    void Put(int col, int row, std::string_view text) {
        for (char c : text) {
            size_t at = ((row - 1) * kScreenCols + (col - 1)) * 2;
            screen_.mem[at] = static_cast<uint8_t>(c);
            screen_.mem[at + 1] = screen_.attr;
            ++col;
        }
    }

    VTerm* vt_ = nullptr;
    VTermScreen* vs_ = nullptr;
    Screen screen_;
    RenderState state_;
    int cursorVisible_ = -1;
    int bells_ = 0;
    int scrolled_ = 0;
};

TEST_F(RenderTest, FirstFrameClearsAndDrawsEverything) {
    Feed("left over from the shell\r\nand more");
    Put(1, 1, "\xDA\xC4\xC4\xBF \x01 caf\x82");
    Put(1, 2, "\xB3\xDB\xB0\xB3");
    Put(1, 25, "status line");
    std::string out = Render();
    EXPECT_EQ(out.rfind("\x1b[0m\x1b[?7l\x1b[2J", 0), 0u);
    EXPECT_EQ(RowText(1), "┌──┐ ☺ café" + std::string(69, ' '));
    EXPECT_EQ(RowText(2), "│█░│" + std::string(76, ' '));
    EXPECT_EQ(RowText(3), std::string(80, ' '));
    EXPECT_EQ(RowText(25), "status line" + std::string(69, ' '));
    EXPECT_EQ(Cursor(), std::make_pair(1, 1));
    EXPECT_EQ(cursorVisible_, 1);
}

struct ColourCase {
    uint8_t attr;
    int fore, back;
    bool blink;
    const char* sgr;
};

TEST_F(RenderTest, AttributesBecomeColours) {
    const ColourCase cases[] = {
        {0x07, 7, 0, false, "\x1b[0;37;40m"},   {0x1F, 15, 1, false, "\x1b[0;97;44m"},
        {0x4E, 14, 4, false, "\x1b[0;93;41m"},  {0x0C, 12, 0, false, "\x1b[0;91;40m"},
        {0x30, 0, 3, false, "\x1b[0;30;46m"},   {0x65, 5, 6, false, "\x1b[0;35;43m"},
        {0x21, 1, 2, false, "\x1b[0;34;42m"},   {0x78, 8, 7, false, "\x1b[0;90;47m"},
        {0x8A, 10, 0, true, "\x1b[0;5;92;40m"}, {0xDB, 11, 5, true, "\x1b[0;5;96;45m"},
    };
    int col = 1;
    for (const ColourCase& c : cases) {
        EXPECT_EQ(RenderAttribute(c.attr), c.sgr);
        screen_.attr = c.attr;
        Put(col, 3, "X");
        col += 2;
    }
    Render();
    col = 1;
    for (const ColourCase& c : cases) {
        VTermScreenCell cell = Cell(col, 3);
        EXPECT_EQ(PcColour(cell.fg), c.fore) << "attribute " << int(c.attr);
        EXPECT_EQ(PcColour(cell.bg), c.back) << "attribute " << int(c.attr);
        EXPECT_EQ(cell.attrs.blink, c.blink ? 1u : 0u) << "attribute " << int(c.attr);
        EXPECT_EQ(cell.attrs.bold, 0u);
        // The blank after each cell is back in light grey on black, not left blinking.
        EXPECT_EQ(PcColour(Cell(col + 1, 3).fg), 7);
        EXPECT_EQ(Cell(col + 1, 3).attrs.blink, 0u);
        col += 2;
    }
}

TEST_F(RenderTest, UnchangedScreenSendsNothing) {
    Put(5, 5, "hello");
    screen_.col = 9;
    screen_.row = 7;
    Render();
    EXPECT_EQ(Render(), "");
    EXPECT_EQ(Render(), "");
}

TEST_F(RenderTest, OnlyChangedCellsAreSent) {
    Put(1, 1, "abcdefgh");
    Render();
    Put(10, 5, "Z");
    EXPECT_EQ(Render(), "\x1b[5;10HZ\x1b[1;1H");
    Put(3, 1, "XY");
    EXPECT_EQ(Render(), "\x1b[1;3HXY\x1b[1;1H");
    EXPECT_EQ(RowText(1).substr(0, 10), "abXYefgh  ");
    EXPECT_EQ(CellText(10, 5), "Z");
}

TEST_F(RenderTest, ColourIsSetOnlyWhenItChanges) {
    Render();
    screen_.attr = 0x1E;
    Put(1, 4, "abc");
    std::string out = Render();
    EXPECT_EQ(out, "\x1b[4;1H\x1b[0;93;44mabc\x1b[1;1H");
    screen_.attr = 0x1E;
    Put(1, 6, "d");
    EXPECT_EQ(Render(), "\x1b[6;1Hd\x1b[1;1H");  // the terminal still has those colours
    screen_.attr = 0x07;
    Put(1, 7, "e");
    EXPECT_EQ(Render(), "\x1b[7;1H\x1b[0;37;40me\x1b[1;1H");
    EXPECT_EQ(PcColour(Cell(1, 6).fg), 14);
    EXPECT_EQ(PcColour(Cell(1, 6).bg), 1);
}

TEST_F(RenderTest, CursorFollowsTheScreen) {
    Render();
    screen_.col = 40;
    screen_.row = 12;
    EXPECT_EQ(Render(), "\x1b[12;40H");
    EXPECT_EQ(Cursor(), std::make_pair(40, 12));
    Put(1, 2, "x");
    Render();
    EXPECT_EQ(Cursor(), std::make_pair(40, 12));
}

TEST_F(RenderTest, CursorShowsAndHidesOnChange) {
    screen_.cursorVisible = false;
    EXPECT_NE(Render().find("\x1b[?25l"), std::string::npos);
    EXPECT_EQ(cursorVisible_, 0);
    EXPECT_EQ(Render(), "");
    screen_.cursorVisible = true;
    EXPECT_EQ(Render(), "\x1b[?25h");
    EXPECT_EQ(cursorVisible_, 1);
}

TEST_F(RenderTest, BellsAreRungOnceEach) {
    Render();
    screen_.bells = 2;
    EXPECT_EQ(Render(), "\a\a");
    EXPECT_EQ(bells_, 2);
    EXPECT_EQ(screen_.bells, 0);
    EXPECT_EQ(Render(), "");
}

// The bottom right cell is drawn without scrolling the terminal, in the
// first frame and when it alone changes later.
TEST_F(RenderTest, FullScreenNeverScrolls) {
    for (int row = 1; row <= kScreenRows; ++row)
        Put(1, row, std::string(kScreenCols, static_cast<char>('A' + row - 1)));
    Render();
    EXPECT_EQ(scrolled_, 0);
    for (int row = 1; row <= kScreenRows; ++row)
        EXPECT_EQ(RowText(row), std::string(kScreenCols, static_cast<char>('A' + row - 1))) << row;
    Put(80, 25, "\xDB");
    Put(80, 24, "!");
    Put(1, 25, "#");
    Render();
    EXPECT_EQ(scrolled_, 0);
    EXPECT_EQ(CellText(80, 25), "█");
    EXPECT_EQ(CellText(80, 24), "!");
    EXPECT_EQ(CellText(1, 25), "#");
    EXPECT_EQ(RowText(1), std::string(kScreenCols, 'A'));
}

// After the last column the next changed cell is placed explicitly.
TEST_F(RenderTest, RowEndFollowedByNextRow) {
    Render();
    Put(1, 3, std::string(kScreenCols, 'x'));
    Put(1, 4, "y");
    Render();
    EXPECT_EQ(RowText(3), std::string(kScreenCols, 'x'));
    EXPECT_EQ(RowText(4).substr(0, 2), "y ");
}

// The door's own teletype writing, drawn frame after frame, matches the Screen.
TEST_F(RenderTest, ScrolledWindowMatchesTheScreen) {
    for (int i = 0; i < 30; ++i) {
        ScreenWrite(screen_, "line " + std::to_string(i) + "\r\n");
        if (i % 7 == 0) Render();
    }
    ScreenSetForeground(screen_, 14);
    ScreenWrite(screen_, "\xC9\xCD\xBB");
    Render();
    for (int row = 1; row <= kScreenRows; ++row)
        EXPECT_EQ(RowText(row), Cp437ToUtf8(ScreenRowText(screen_, row))) << row;
    EXPECT_EQ(Cursor(), std::make_pair(screen_.col, screen_.row));
    EXPECT_EQ(PcColour(Cell(1, screen_.row).fg), 14);
}

TEST_F(RenderTest, NewStateDrawsEverythingAgain) {
    Put(1, 1, "kept");
    Render();
    state_ = RenderState{};
    Feed("\x1b[2J");
    Render();
    EXPECT_EQ(RowText(1).substr(0, 4), "kept");
}

}  // namespace
}  // namespace platform
