// Actions with real nodes: "/?" opens the letter menu on the typist's
// screen only, a chosen action is boxed in the sender's window on every
// screen, a picture action reaches the other person of a room of two as the
// shared picture, the ways the menu closes without an action, and typing
// from elsewhere that falls under the open menu.
#include <gtest/gtest.h>

#include "tests/support/action_room.h"
#include "tests/support/room_traffic.h"

using namespace support;

namespace {

const std::vector<std::string> kMenu = {"Wave", "Hug", "Rose"};
const std::string kRosePicture = "\x1b[1;31mA RED ROSE\x1b[0m\r\n   ---{@\r\n";

std::string StandardActions() {
    return ActionsFile({{"0", "Wave", "Waves hello to everyone!"},
                        {"0", "Hug", "Hugs %1 warmly."},
                        {"0", "Rose", "Hands out red roses.", "ROSE.ANS"}});
}

bool Now(ChatNode& node, const DoorProcess::Predicate& predicate) {
    return node.Door().WaitFor(predicate, milliseconds(0));
}

class Actions : public ActionRoom {
protected:
    // A node with the standard actions; only its own door directory holds
    // the rose picture when `picture` is set.
    ChatNode& Join(int index, bool picture = true) {
        Files files;
        if (picture) files["ROSE.ANS"] = kRosePicture;
        return EnterWith(Caller(index), StandardActions(), files);
    }

    // Opens the menu on the node and waits until every other screen has
    // drawn the "/?" in its window and taken it away again at the return,
    // so that a room change afterwards finds nothing of it under way.
    bool OpenMenuSeenEverywhere(ChatNode& typist) {
        std::vector<size_t> marks;
        for (auto& viewer : nodes_) marks.push_back(viewer->Door().Mark(Side::kCaller));
        if (!OpenMenu(typist, kMenu)) return false;
        bool ok = true;
        for (size_t i = 0; i < nodes_.size(); ++i) {
            ChatNode& viewer = *nodes_[i];
            if (&viewer == &typist) continue;
            std::string label = LabelOn(viewer, typist);
            bool passed = viewer.Door().WaitFor([&](const Terminal& caller, const Terminal&) {
                int window = WindowLabelled(caller.screen, People(), label);
                int top = SenderWindowTop(caller.screen, People(), viewer, typist);
                return window && CharsInWindow(caller.bytes.substr(marks[i]), People(), window) == "/?" &&
                       Cells(caller.screen, top, 2, 3) == "  ";
            });
            ok = ok && passed;
            if (!passed)
                ADD_FAILURE() << "the \"/?\" line did not pass on node " << viewer.Caller().node << "\n"
                              << viewer.Door().Dump();
        }
        return ok;
    }

    // Types text on the typist and waits until every screen shows it on the
    // first line of the typist's window, where typing after "/?" goes on
    // when no action was played; no screen shows an ACTION box. What the
    // typist did before has then reached everyone.
    void ExpectTypingGoesOnWithoutAction(ChatNode& typist, const std::string& text) {
        typist.Type(text);
        for (auto& viewer : nodes_) {
            bool drawn = viewer->Door().WaitFor([&](const Terminal& caller, const Terminal&) {
                int top = SenderWindowTop(caller.screen, People(), *viewer, typist);
                return top && Cells(caller.screen, top, 2, 1 + static_cast<int>(text.size())) == text;
            });
            EXPECT_TRUE(drawn) << "node " << viewer->Caller().node << " does not show \"" << text
                               << "\" on the first line of node " << typist.Caller().node << "'s window\n"
                               << viewer->Door().Dump();
            EXPECT_FALSE(Now(*viewer, [](const Terminal& c, const Terminal&) { return BoxShown(c.screen); }))
                << viewer->Door().Dump();
            EXPECT_FALSE(Now(*viewer, [](const Terminal& c, const Terminal&) { return MenuShown(c.screen); }))
                << viewer->Door().Dump();
        }
    }
};

// A 72-character line whose characters 47 to 70 fall in columns 48 to 71.
std::string LongLine() {
    std::string s;
    for (int i = 0; i < 72; ++i) s += static_cast<char>(i < 46 ? 'a' + i % 26 : 'A' + (i - 46) % 26);
    return s;
}

TEST_F(Actions, TheMenuOpensOnTheTypistsScreenOnlyAndWhatArrivesUnderItIsShownAfterwards) {
    ChatNode& a = Join(1);
    ChatNode& b = Join(2);
    ChatNode& c = Join(3);
    ASSERT_TRUE(WaitAllLayouts());
    size_t markB = b.Door().Mark(Side::kCaller), markC = c.Door().Mark(Side::kCaller);
    ASSERT_TRUE(OpenMenu(a, kMenu));

    // Bob's line arrives on Alice's screen while her menu is open: the part
    // in columns 48 to 71 is kept out of the menu.
    const std::string line = LongLine();
    b.Type(line);
    int top = 0;
    ASSERT_TRUE(a.Door().WaitFor([&](const Terminal& caller, const Terminal&) {
        top = SenderWindowTop(caller.screen, 3, a, b);
        return top && Cells(caller.screen, top, 72, 73) == line.substr(70, 2);
    })) << a.Door().Dump();
    ASSERT_TRUE(Now(a, [&](const Terminal& caller, const Terminal&) {
        EXPECT_EQ(Cells(caller.screen, top, 2, 47), line.substr(0, 46));
        EXPECT_EQ(MenuProblem(caller.screen, kActionTitle, kMenu), "");
        return true;
    }));

    // Quit: the covered columns show what stands there now.
    a.Type("Q");
    ASSERT_TRUE(WaitMenuClosed(a));
    EXPECT_TRUE(Now(a, [&](const Terminal& caller, const Terminal&) {
        return Cells(caller.screen, top, 2, 78) == line + std::string(5, ' ');
    })) << a.Door().Dump();
    ExpectTypingGoesOnWithoutAction(a, "still here");

    // The others saw the characters of "/?" go by, never a menu.
    for (auto [node, mark] : {std::pair{&b, markB}, std::pair{&c, markC}}) {
        std::string bytes = node->Door().BytesSince(Side::kCaller, mark);
        EXPECT_EQ(bytes.find("Action Menu!"), std::string::npos) << "on node " << node->Caller().node;
        EXPECT_EQ(bytes.find("Choose Letter"), std::string::npos) << "on node " << node->Caller().node;
    }
}

TEST_F(Actions, AnActionAimedAtSomeoneInARoomOfThreeIsBoxedOnEveryScreen) {
    ChatNode& a = Join(1);
    Join(2);
    Join(3);
    ASSERT_TRUE(WaitAllLayouts());
    ASSERT_TRUE(OpenMenu(a, kMenu));
    a.Type("b");

    // The people list, in the order of the presence slots, drawn over the
    // action list; the action list's last row stays below it.
    std::vector<std::string> people;
    ASSERT_TRUE(a.Door().WaitFor([&](const Terminal& caller, const Terminal&) {
        people.clear();
        for (int row : {6, 7}) {
            std::string entry = Cells(caller.screen, row, 56, 69);
            people.push_back(entry.substr(0, entry.find(' ') + 1));
        }
        return MenuProblem(caller.screen, kPeopleTitle, people).empty();
    })) << a.Door().Dump();
    EXPECT_TRUE((people == std::vector<std::string>{"BOB ", "CAROL "}) ||
                (people == std::vector<std::string>{"CAROL ", "BOB "}))
        << testing::PrintToString(people);
    EXPECT_TRUE(Now(a, [](const Terminal& caller, const Terminal&) {
        return Cells(caller.screen, 12, 48, 71) == LetterMenuRows(kActionTitle, kMenu).back();
    })) << a.Door().Dump();

    a.Type(people[0] == "CAROL " ? "A" : "B");
    for (auto& viewer : nodes_) EXPECT_TRUE(WaitBox(*viewer, a, "Hugs CAROL warmly."));
    EXPECT_TRUE(WaitMenuClosed(a));
    // Typing goes on under the box, on the window's fourth line.
    a.Type("hi");
    for (auto& viewer : nodes_) {
        EXPECT_TRUE(viewer->Door().WaitFor([&](const Terminal& caller, const Terminal&) {
            int top = SenderWindowTop(caller.screen, 3, *viewer, a);
            return top && Cells(caller.screen, top + 3, 2, 3) == "hi";
        })) << viewer->Door().Dump();
        EXPECT_FALSE(Now(*viewer, [](const Terminal& c, const Terminal&) { return MenuShown(c.screen); }));
    }
}

TEST_F(Actions, AnActionInARoomOfTwoAsksForNoOneAndLeavesTheTargetOut) {
    ChatNode& a = Join(1);
    Join(2);
    ASSERT_TRUE(WaitAllLayouts());
    ASSERT_TRUE(OpenMenu(a, kMenu));
    a.Type("B");
    for (auto& viewer : nodes_) EXPECT_TRUE(WaitBox(*viewer, a, "Hugs  warmly."));
    EXPECT_TRUE(WaitMenuClosed(a));
}

TEST_F(Actions, APictureActionInARoomOfTwoShowsThePictureOnBothScreens) {
    ChatNode& a = Join(1);
    ChatNode& b = Join(2, /*picture=*/false);
    ASSERT_TRUE(WaitAllLayouts());
    ASSERT_TRUE(OpenMenu(a, kMenu));
    a.Type("C");

    // The sender shows its own picture file in its window; the receiver the
    // shared copy in the chat directory, in the sender's window.
    EXPECT_TRUE(a.Door().WaitFor([](const Terminal& caller, const Terminal&) {
        return caller.screen.Find("A RED ROSE") == ScreenPos{1, 13} &&
               caller.screen.Find("---{@") == ScreenPos{4, 14};
    })) << a.Door().Dump();
    EXPECT_TRUE(b.Door().WaitFor([](const Terminal& caller, const Terminal&) {
        return caller.screen.Find("A RED ROSE") == ScreenPos{1, 2} &&
               caller.screen.Find("---{@") == ScreenPos{4, 3};
    })) << b.Door().Dump();
    EXPECT_EQ(chat_.ReadFile("WAIT.ANS").value_or("(none)"), kRosePicture);
    for (auto& viewer : nodes_)
        EXPECT_FALSE(Now(*viewer, [](const Terminal& c, const Terminal&) {
            return BoxShown(c.screen) || MenuShown(c.screen);
        })) << viewer->Door().Dump();

    // Typing goes on on the window's last line, on both screens.
    ASSERT_TRUE(Delivers(a, b, 2, "after"));
    EXPECT_EQ(a.Door().Find(Side::kCaller, "after"), (ScreenPos{2, 22}));
    EXPECT_EQ(b.Door().Find(Side::kCaller, "after"), (ScreenPos{2, 11}));
}

// The keys answering the menus in a room of three, none of which plays an action.
struct Ending {
    const char* name;
    std::vector<std::string> keys;  // one per menu
};

class ActionsEnding : public Actions, public testing::WithParamInterface<Ending> {};

TEST_P(ActionsEnding, EndsWithoutAnAction) {
    ChatNode& a = Join(1);
    Join(2);
    Join(3);
    ASSERT_TRUE(WaitAllLayouts());
    ASSERT_TRUE(OpenMenu(a, kMenu));
    const std::vector<std::string>& keys = GetParam().keys;
    for (size_t i = 0; i < keys.size(); ++i) {
        if (i > 0) {
            ASSERT_TRUE(a.Door().WaitText(Side::kCaller, "Send to Whom!")) << a.Door().Dump();
        }
        a.Type(keys[i]);
    }
    ASSERT_TRUE(WaitMenuClosed(a));
    ExpectTypingGoesOnWithoutAction(a, "nothing played");
}

INSTANTIATE_TEST_SUITE_P(, ActionsEnding,
                         testing::Values(Ending{"Quit", {"Q"}}, Ending{"LowerCaseQuit", {"q"}},
                                         Ending{"LetterOfNoAction", {"D"}}, Ending{"Digit", {"1"}},
                                         Ending{"QuitInsteadOfAPerson", {"B", "q"}},
                                         Ending{"LetterBeyondTheLastPerson", {"B", "C"}}),
                         [](const testing::TestParamInfo<Ending>& p) { return std::string(p.param.name); });

TEST_F(Actions, SomeoneArrivingWhileTheMenuIsOpenClosesItWithoutAnAction) {
    ChatNode& a = Join(1);
    Join(2);
    ASSERT_TRUE(WaitAllLayouts());
    ASSERT_TRUE(OpenMenuSeenEverywhere(a));
    Join(3);
    ASSERT_TRUE(WaitAllLayouts());
    ASSERT_TRUE(WaitMenuClosed(a));
    // Nothing outside the frame is touched by the closing menu, neither the
    // notice line nor the sysop's screen (which is drawn a frame behind).
    EXPECT_TRUE(a.Door().WaitText(Side::kCaller, "[ <<Hit /? for Actions and /X to leave the chatroom! ]"))
        << a.Door().Dump();
    EXPECT_TRUE(a.Door().WaitFor([](const Terminal&, const Terminal& console) {
        return FrameProblem(console.screen, 3).empty() && !MenuShown(console.screen);
    })) << a.Door().Dump();
    // The letter of an action is now plain text.
    ExpectTypingGoesOnWithoutAction(a, "B is for Bob");
}

TEST_F(Actions, SomeoneLeavingWhileTheMenuIsOpenClosesItWithoutAnAction) {
    ChatNode& a = Join(1);
    Join(2);
    ChatNode& c = Join(3);
    ASSERT_TRUE(WaitAllLayouts());
    ASSERT_TRUE(OpenMenuSeenEverywhere(a));
    c.Type("/X\r");
    ASSERT_TRUE(c.Door().WaitText(Side::kCaller, "GOODBYE PAGE")) << c.Door().Dump();
    c.Type(" ");
    ASSERT_TRUE(c.Door().WaitExit());
    nodes_.pop_back();
    ASSERT_TRUE(WaitAllLayouts());
    ASSERT_TRUE(WaitMenuClosed(a));
    ExpectTypingGoesOnWithoutAction(a, "A is for Alice");
}

// --- The room after the menu, in a room of four -------------------------------

// Thirteen actions, none aimed at anyone: the longest menu.
std::string ThirteenActions() {
    std::vector<ActionSpec> records;
    for (int i = 0; i < 13; ++i)
        records.push_back({"0", "Act " + std::string(1, static_cast<char>('A' + i)),
                           "Does thing " + std::string(1, static_cast<char>('A' + i)) + "."});
    return ActionsFile(records);
}

std::vector<std::string> ThirteenEntries() {
    std::vector<std::string> entries;
    for (int i = 0; i < 13; ++i) entries.push_back("Act " + std::string(1, static_cast<char>('A' + i)));
    return entries;
}

// The colour the frame's shading gives a column of a frame line: the four
// quarters of its 79 characters in blue, light blue, cyan and light cyan.
int FrameShade(int col) { return col <= 19 ? 1 : col <= 38 ? 9 : col <= 58 ? 3 : 11; }

TEST_F(Actions, InARoomOfFourTheClosedMenuLeavesTheFrameAsItWas) {
    ChatNode& a = EnterWith(Caller(1), ThirteenActions());
    for (int i = 2; i <= 4; ++i) EnterWith(Caller(i), ThirteenActions());
    ASSERT_TRUE(WaitAllLayouts());
    ASSERT_TRUE(OpenMenu(a, ThirteenEntries()));
    a.Type("Q");
    // The menu's last row, 22, lies below the frame of four, which ends on row 21.
    ASSERT_TRUE(WaitMenuClosed(a));
    EXPECT_TRUE(Now(a, [](const Terminal& caller, const Terminal&) {
        const RoomLayout layout = LayoutFor(4);
        std::vector<int> lines = layout.separators;
        lines.push_back(layout.bottom);
        for (int row : lines)
            for (int col = 48; col <= 72; ++col) {
                ScreenCell cell = caller.screen.Cell(col, row);
                EXPECT_EQ(MeantForeground(cell), FrameShade(col)) << "row " << row << " column " << col;
            }
        return true;
    }));
}

TEST_F(Actions, ARedrawnActionBoxKeepsItsWhiteRightBar) {
    ChatNode& a = EnterWith(Caller(1), ThirteenActions());
    EnterWith(Caller(2), ThirteenActions());
    ChatNode& c = EnterWith(Caller(3), ThirteenActions());
    ASSERT_TRUE(WaitAllLayouts());
    ASSERT_TRUE(OpenMenu(a, ThirteenEntries()));
    a.Type("A");
    for (auto& viewer : nodes_) ASSERT_TRUE(WaitBox(*viewer, a, "Does thing A."));
    // Carol leaves: the two who stay rebuild their windows from the histories.
    c.Door().HangUp();
    ASSERT_TRUE(c.Door().WaitExit()) << c.Door().Dump();
    nodes_.pop_back();
    ASSERT_TRUE(WaitAllLayouts());
    for (auto& viewer : nodes_) {
        ASSERT_TRUE(WaitBox(*viewer, a, "Does thing A."));
        EXPECT_TRUE(Now(*viewer, [&](const Terminal& caller, const Terminal&) {
            int top = SenderWindowTop(caller.screen, 2, *viewer, a);
            ScreenCell bar = caller.screen.Cell(78, top + 1);
            EXPECT_EQ(bar.text, "\u2551");
            EXPECT_EQ(MeantForeground(bar), 15) << "on node " << viewer->Caller().node;
            return true;
        })) << viewer->Door().Dump();
    }
}

}  // namespace
