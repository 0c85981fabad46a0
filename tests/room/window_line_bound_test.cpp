// A window line holds at most 255 characters, as every text does. Only a
// line read from another node's history file can be that long; typing that
// reaches it starts the next line instead of growing it.
#include <gtest/gtest.h>

#include <string>

#include "door/room/window_editor.h"

namespace {

TEST(WindowLineBound, TypingAfterALineOf255FromAHistoryStartsTheNextLine) {
    door::ChatWindow win;
    win.WindowTop = 2;
    win.WindowText[0] = std::string(255, 'h');
    win.CursorCol = 2 + 255;  // where the history's redraw leaves the cursor
    door::WindowCanvas canvas;
    canvas.foreground = [](int) {};
    canvas.moveTo = [](int, int) {};
    canvas.put = [](int, std::string_view) {};
    canvas.span = [](int, int, std::string_view) {};
    canvas.wipe = [] {};
    canvas.actionLine = [](const std::string&) {};
    for (char key : std::string("xyz"))
        door::EditWindow(win, 10, 11, static_cast<uint8_t>(key), false, canvas);
    EXPECT_EQ(win.WindowText[0], std::string(255, 'h'));
    EXPECT_EQ(win.WindowText[1], "yz");
    EXPECT_EQ(win.CurLine, 1);
    EXPECT_EQ(win.CursorCol, 4);
}

}  // namespace
