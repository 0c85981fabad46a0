// Typing in the room: each character appears live in the typist's window
// on every screen, with the same line rules everywhere.
#include <gtest/gtest.h>

#include "tests/support/room_fixture.h"

using namespace support;

namespace {

using Exchange = RoomFixture;

// The text rows of the window labelled with the person's presence line
// (or own first name), columns 2 to 78, trailing blanks removed.
std::vector<std::string> WindowRows(const VtermScreen& screen, int people, const std::string& label) {
    RoomLayout layout = LayoutFor(people);
    std::vector<std::string> rows;
    for (int top : layout.windowTops) {
        if (screen.RowText(top - 1).find("[" + label + "]") == std::string::npos) continue;
        for (int r = top; r < top + layout.windowLines; ++r) {
            std::string row = screen.RowText(r);
            // Between the frame bars (three bytes each in UTF-8).
            size_t from = row.find("│") + std::string("│").size();
            std::string text = row.substr(from, row.rfind("│") - from);
            text.erase(text.find_last_not_of(' ') + 1);
            rows.push_back(text);
        }
    }
    return rows;
}

// Waits until the typist's window shows the expected rows on every screen.
void ExpectSameEverywhere(std::vector<std::unique_ptr<ChatNode>>& nodes, ChatNode& typist,
                          const std::vector<std::string>& expected) {
    int people = static_cast<int>(nodes.size());
    for (auto& viewer : nodes) {
        std::string label = viewer.get() == &typist ? typist.FirstName() : PresenceLine(typist);
        std::vector<std::string> rows;
        bool same = viewer->Door().WaitFor([&](const Terminal& caller, const Terminal&) {
            rows = WindowRows(caller.screen, people, label);
            return rows == expected;
        });
        EXPECT_TRUE(same) << "on node " << viewer->Caller().node << ": " << testing::PrintToString(rows)
                          << "\n"
                          << viewer->Door().Dump();
    }
}

TEST_F(Exchange, TypingAppearsInTheTypistsWindowInItsColourOnEveryScreen) {
    ChatNode& a = Enter(Caller(1));
    Enter(Caller(2));
    Enter(Caller(3));
    ASSERT_TRUE(WaitAllLayouts());
    a.Type("hello world");
    std::vector<std::string> expected(6);
    expected[0] = "hello world";
    ExpectSameEverywhere(nodes_, a, expected);
    // The text is in the colour of the window it stands in: 10 + window number.
    for (auto& viewer : nodes_) {
        std::string label = viewer.get() == &a ? a.FirstName() : PresenceLine(a);
        auto pos = viewer->Door().Find(Side::kCaller, "hello world");
        ASSERT_TRUE(pos);
        int window = 0;
        RoomLayout layout = LayoutFor(3);
        for (size_t w = 0; w < 3; ++w)
            if (pos->row >= layout.windowTops[w] && pos->row < layout.windowTops[w] + 6)
                window = static_cast<int>(w + 1);
        ScreenCell cell = viewer->Door().Cell(Side::kCaller, pos->col, pos->row);
        EXPECT_EQ(MeantForeground(cell), 10 + window) << "on node " << viewer->Caller().node;
    }
}

TEST_F(Exchange, WrapBackspaceAndWipeAreTheSameEverywhere) {
    ChatNode& a = Enter(Caller(1));
    Enter(Caller(2));
    Enter(Caller(3));
    ASSERT_TRUE(WaitAllLayouts());
    // 70 characters, then a word that crosses the 76th column: it moves down.
    std::string first(70, 'x');
    a.Type(first + " crossing");
    std::vector<std::string> expected(6);
    expected[0] = first;
    expected[1] = "crossing";
    ExpectSameEverywhere(nodes_, a, expected);
    // 80 characters without a blank break hard after the 76th.
    a.Type("\r" + std::string(80, 'y'));
    expected[1] = "crossing";
    expected[2] = std::string(76, 'y');
    expected[3] = "yyyy";
    ExpectSameEverywhere(nodes_, a, expected);
    // Backspace removes on the line, then climbs to the end of the line
    // above without removing; what is typed there stays on that line, and
    // the line after it starts empty.
    a.Type("\b\b\b\b\bZ");
    expected[2] = std::string(76, 'y') + "Z";
    expected[3] = "";
    ExpectSameEverywhere(nodes_, a, expected);
    // A return on the last line wipes the window and typing starts at its top.
    a.Type("\rl4\rl5\rtop again");
    std::vector<std::string> wiped(6);
    wiped[0] = "top again";
    ExpectSameEverywhere(nodes_, a, wiped);
}

TEST_F(Exchange, TwoPeopleTypingAtOnceDoNotMix) {
    ChatNode& a = Enter(Caller(1));
    ChatNode& b = Enter(Caller(2));
    Enter(Caller(3));
    ASSERT_TRUE(WaitAllLayouts());
    std::string as(60, 'a'), bs(60, 'b');
    for (int i = 0; i < 60; i += 5) {
        a.Type(as.substr(i, 5));
        b.Type(bs.substr(i, 5));
    }
    std::vector<std::string> ea(6), eb(6);
    ea[0] = as;
    eb[0] = bs;
    ExpectSameEverywhere(nodes_, a, ea);
    ExpectSameEverywhere(nodes_, b, eb);
}

}  // namespace
