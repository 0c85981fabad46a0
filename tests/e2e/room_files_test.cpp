// Room files that are not what a node would write, and nodes that left their
// files behind: no node crashes or stops; each still echoes its caller's
// typing and still exchanges with the others.
#include <gtest/gtest.h>

#include <signal.h>

#include <filesystem>

#include "tests/support/held_file.h"
#include "tests/support/room_fixture.h"
#include "tests/support/room_traffic.h"

using namespace support;

namespace {

constexpr size_t kFourMegabytes = 4u << 20;

// Every byte value in turn, repeated.
std::string EveryByte(size_t size) {
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i & 0xFF);
    return bytes;
}

// The high half of the code page over and over, with no line end.
std::string OneLongLine(size_t size) {
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(128 + i % 128);
    return bytes;
}

std::string ManyLines(const std::string& first, int count, const char* format) {
    std::string text = first;
    char line[64];
    for (int i = 1; i <= count; ++i) {
        std::snprintf(line, sizeof line, format, i);
        text += line;
        text += "\r\n";
    }
    return text;
}

// The letters and signs of code page 437 (128-175, 224-254) travel as
// typed text; shades, blocks and box drawing do not, but for the action marker.
// The letters of code page 437 travel, but not the seven bytes a terminal
// taking 8-bit controls reads as the start of a sequence or string, or as
// a request to answer.
bool Travels(int byte) {
    const bool opensSequence = byte == 144 || byte == 152 || byte == 154 || byte == 155 || byte == 157 ||
                               byte == 158 || byte == 159;
    return byte == 8 || byte == 13 || (byte >= 32 && byte <= 127) ||
           (!opensSequence && ((byte >= 128 && byte <= 175) || (byte >= 224 && byte <= 254))) || byte == 219;
}

// The rows of the window labelled "[" + label, between the frame bars,
// trailing blanks removed.
std::vector<std::string> WindowRows(const VtermScreen& screen, int people, const std::string& label) {
    std::vector<std::string> rows;
    int window = WindowLabelled(screen, people, label);
    if (window == 0) return rows;
    RoomLayout layout = LayoutFor(people);
    int top = layout.windowTops[window - 1];
    const std::string bar = "│";
    for (int r = top; r < top + layout.windowLines; ++r) {
        std::string row = screen.RowText(r);
        size_t from = row.find(bar) + bar.size();
        std::string text = row.substr(from, row.rfind(bar) - from);
        text.erase(text.find_last_not_of(' ') + 1);
        rows.push_back(text);
    }
    return rows;
}

class RoomFiles : public RoomFixture {
protected:
    // Alice and Bob, in the room together, their room changes done: typing
    // is drawn only after them (a history file written before would be read
    // at that change and, naming nobody, deleted). Two characters, because a
    // line of one, redrawn after a later room change, would look typed.
    void EnterTwo() {
        a_ = &Enter(Caller(1));
        b_ = &Enter(Caller(2));
        ASSERT_TRUE(WaitAllLayouts());
        ASSERT_TRUE(Shown(*a_, {a_, b_}, 2, "hi"));
    }

    // Waits until the node shows the own label and the named others for the
    // number of people (the frame itself may carry a long label across it).
    bool WaitPeople(ChatNode& node, int people, const std::vector<std::string>& others) {
        RoomLayout layout = LayoutFor(people);
        bool ok = node.Door().WaitFor([&](const Terminal& caller, const Terminal&) {
            const VtermScreen& s = caller.screen;
            if (s.RowText(layout.ownLabelRow).find("[" + node.FirstName() + "]") == std::string::npos)
                return false;
            for (const std::string& name : others)
                if (WindowLabelled(s, people, name) == 0) return false;
            return true;
        });
        if (!ok)
            ADD_FAILURE() << "node " << node.Caller().node << " does not show " << people << " people\n"
                          << node.Door().Dump();
        return ok;
    }

    // Each echoes its own typing and draws the other's.
    void StillExchange(int people) {
        SCOPED_TRACE(std::to_string(people) + " people");
        EXPECT_TRUE(Shown(*a_, {a_, b_}, people, "from alice"));
        EXPECT_TRUE(Shown(*b_, {a_, b_}, people, "from bob"));
        a_->Type("\r");
        b_->Type("\r");
    }

    bool WaitGone(const std::string& name) {
        return a_->Door().WaitFor([&](const Terminal&, const Terminal&) { return !chat_.Exists(name); });
    }

    ChatNode* a_ = nullptr;
    ChatNode* b_ = nullptr;
};

struct PresenceCase {
    const char* what;
    std::string content;
};

void PrintTo(const PresenceCase& c, std::ostream* out) { *out << c.what; }

class BadPresenceFile : public RoomFiles, public testing::WithParamInterface<PresenceCase> {};

// A presence file counts as a person whatever it holds, while someone holds
// its lock as a live node does; its first line (up to 255 bytes) is the label.
TEST_P(BadPresenceFile, CountsAsAPersonAndTheRoomGoesOn) {
    EnterTwo();
    auto held = WriteHeld(chat_, "ONNOW9.DAT", GetParam().content);
    EXPECT_TRUE(WaitPeople(*a_, 3, {PresenceLine(*b_)}));
    EXPECT_TRUE(WaitPeople(*b_, 3, {PresenceLine(*a_)}));
    StillExchange(3);

    // A long first line overflows its label row, and a shorter label written
    // later does not cover the rest of it; so only the labels are checked.
    std::filesystem::remove(chat_.PathOf("ONNOW9.DAT"));
    EXPECT_TRUE(WaitPeople(*a_, 2, {PresenceLine(*b_)}));
    EXPECT_TRUE(WaitPeople(*b_, 2, {PresenceLine(*a_)}));
    StillExchange(2);
}

INSTANTIATE_TEST_SUITE_P(
    Contents, BadPresenceFile,
    testing::Values(PresenceCase{"Empty", ""}, PresenceCase{"EveryByte", EveryByte(4096)},
                    PresenceCase{"OneLongLine", OneLongLine(300 * 1024)},
                    PresenceCase{"Megabytes",
                                 ManyLines("ZED on node 9\r\n10\r\n", 200000, "junk line %08d")}),
    [](const testing::TestParamInfo<PresenceCase>& param) { return std::string(param.param.what); });

// A node plays node 9 through its mailbox to Alice with every byte value in
// turn: the bytes that travel are taken and marked empty, the others are
// never taken, and Alice goes on all the same.
TEST_F(RoomFiles, AMailboxHoldingAnyByte) {
    EnterTwo();
    FileNode zed{chat_, 9, "ZED"};
    zed.Arrive();
    ASSERT_TRUE(WaitLayout(*a_, 3, {PresenceLine(*b_), zed.PresenceLine()}));
    ASSERT_TRUE(WaitLayout(*b_, 3, {PresenceLine(*a_), zed.PresenceLine()}));
    std::string box = zed.MailboxTo(1);
    auto holds = [&](const std::string& bytes) {
        return [&, bytes](const Terminal&, const Terminal&) { return chat_.ReadFile(box) == bytes; };
    };
    ASSERT_TRUE(a_->Door().WaitFor(holds("\xff"))) << "Alice did not create her mailbox from node 9";

    for (int byte = 0; byte < 255; ++byte) {
        SCOPED_TRACE("byte " + std::to_string(byte));
        std::string one(1, static_cast<char>(byte));
        ReplaceFile(chat_, box, one);
        if (Travels(byte)) {
            ASSERT_TRUE(a_->Door().WaitFor(holds("\xff"))) << a_->Door().Dump();
            continue;
        }
        // Two echoes one after the other: whole passes of Alice's loop.
        ASSERT_TRUE(Shown(*a_, {a_, b_}, 3, "z"));
        ASSERT_TRUE(Shown(*a_, {a_, b_}, 3, "z"));
        EXPECT_EQ(chat_.ReadFile(box), one) << "a byte that does not travel was taken";
    }
    a_->Type("\r");
    StillExchange(3);
}

enum class MailboxKind { kDirectory, kEmpty, kMegabytes };

void PrintTo(MailboxKind kind, std::ostream* out) {
    *out << (kind == MailboxKind::kDirectory ? "directory"
             : kind == MailboxKind::kEmpty   ? "empty"
                                             : "megabytes");
}

class BadMailboxes : public RoomFiles, public testing::WithParamInterface<MailboxKind> {};

// Every mailbox between Alice or Bob and node 9 is broken the same way.
TEST_P(BadMailboxes, LeaveTheOthersExchanging) {
    FileNode zed{chat_, 9, "ZED"};
    for (int other : {1, 2}) {
        for (const std::string& box : {zed.MailboxTo(other), zed.MailboxFrom(other)}) {
            switch (GetParam()) {
            case MailboxKind::kDirectory: std::filesystem::create_directory(chat_.PathOf(box)); break;
            case MailboxKind::kEmpty: chat_.WriteFile(box, ""); break;
            case MailboxKind::kMegabytes: chat_.WriteFile(box, std::string(kFourMegabytes, 'x')); break;
            }
        }
    }
    zed.Arrive();
    a_ = &Enter(Caller(1));
    b_ = &Enter(Caller(2));
    ASSERT_TRUE(WaitLayout(*a_, 3, {PresenceLine(*b_), zed.PresenceLine()}));
    ASSERT_TRUE(WaitLayout(*b_, 3, {PresenceLine(*a_), zed.PresenceLine()}));
    StillExchange(3);
    StillExchange(3);
    // Both still end cleanly: on a termination signal, which the loop
    // serves only while nothing moves (no key is left waiting to be read),
    // and on a hang-up.
    ASSERT_TRUE(Shown(*a_, {a_, b_}, 3, "bye"));
    ASSERT_TRUE(Shown(*b_, {a_, b_}, 3, "bye"));
    a_->Door().Terminate(SIGTERM);
    b_->Door().HangUp();
    for (ChatNode* n : {a_, b_}) {
        auto status = n->Door().WaitExit();
        ASSERT_TRUE(status) << "node " << n->Caller().node << " did not end\n" << n->Door().Dump();
        EXPECT_EQ(*status, (ExitStatus{0, 0})) << "node " << n->Caller().node;
    }
    EXPECT_FALSE(chat_.Exists("ONNOW1.DAT"));
    EXPECT_FALSE(chat_.Exists("ONNOW2.DAT"));
}

INSTANTIATE_TEST_SUITE_P(Kinds, BadMailboxes,
                         testing::Values(MailboxKind::kDirectory, MailboxKind::kEmpty,
                                         MailboxKind::kMegabytes),
                         [](const testing::TestParamInfo<MailboxKind>& param) {
                             return std::string(param.param == MailboxKind::kDirectory ? "Directory"
                                                : param.param == MailboxKind::kEmpty   ? "Empty"
                                                                                       : "Megabytes");
                         });

// A history file far longer than a window: its first twelve lines are read,
// the window gets the last of those, and the file is deleted.
TEST_F(RoomFiles, AHistoryFileOfTenThousandLines) {
    EnterTwo();
    FileNode zed{chat_, 9, "ZED"};
    std::string history = ManyLines(zed.PresenceLine() + "\r\n", 10000, "history line %05d");
    chat_.WriteFile("DB1.9", history);
    chat_.WriteFile("DB2.9", history);
    zed.Arrive();

    // Three people: six lines a window, so lines 7 to 12 of the twelve read.
    const std::vector<std::string> expected = {"history line 00007", "history line 00008",
                                               "history line 00009", "history line 00010",
                                               "history line 00011", "history line 00012"};
    for (ChatNode* n : {a_, b_}) {
        std::vector<std::string> rows;
        EXPECT_TRUE(n->Door().WaitFor([&](const Terminal& caller, const Terminal&) {
            rows = WindowRows(caller.screen, 3, zed.PresenceLine());
            return rows == expected;
        })) << testing::PrintToString(rows)
            << "\n"
            << n->Door().Dump();
    }
    EXPECT_TRUE(WaitGone("DB1.9"));
    EXPECT_TRUE(WaitGone("DB2.9"));
    StillExchange(3);
}

// A stranger's presence file and history files carrying terminal controls:
// title and clipboard writes (OSC, OSC 52), a DCS string, an 8-bit CSI, a
// cursor report request and blink. Each node shows them as typed controls
// are shown, as dots, and sends none of them to its caller.
TEST_F(RoomFiles, TerminalControlsInRoomFilesReachNoCaller) {
    EnterTwo();
    const std::string hostile =
        "\x1b]0;TITLE\x07\x1b]52;c;Y2xpcA==\x07\x1bP1$qm\x1b\\\x9b"
        "6n\x1b[6n\x1b[5mBLINK";
    FileNode zed{chat_, 9, "ZED" + hostile};
    const std::string history = zed.PresenceLine() + "\r\n" + "line" + hostile + "\r\n";
    chat_.WriteFile("DB1.9", history);
    chat_.WriteFile("DB2.9", history);
    const size_t markA = a_->Door().Mark(Side::kCaller), markB = b_->Door().Mark(Side::kCaller);
    zed.Arrive();

    const std::string shown = ".]0;TITLE..]52;c;Y2xpcA==..P1$qm.\\.6n.[6n.[5mBLINK";
    for (ChatNode* n : {a_, b_}) {
        EXPECT_TRUE(n->Door().WaitText(Side::kCaller, "line" + shown)) << n->Door().Dump();
        EXPECT_TRUE(n->Door().WaitText(Side::kCaller, "ZED" + shown.substr(0, 20))) << n->Door().Dump();
    }
    for (const auto& [node, mark] : {std::pair{a_, markA}, std::pair{b_, markB}}) {
        const std::string sent = node->Door().BytesSince(Side::kCaller, mark);
        for (const std::string control : {"\x1b]", "\x1bP", "\x9b", "\x1b\\", "\x1b[6n", "\x1b[5m"})
            EXPECT_EQ(sent.find(control), std::string::npos) << Escaped(control) << " reached the caller";
    }
    StillExchange(3);
}

// Two nodes that hang (alive, their presence files held, but taking
// nothing), and mailboxes from Alice and Bob to them that hold a character
// nobody will take. They are shown as people; what is typed for them piles
// up and is dropped, and everything still reaches the live node.
TEST_F(RoomFiles, HungNodesStayInTheRoomAndTheOthersGoOn) {
    FileNode zed{chat_, 9, "ZED"}, yan{chat_, 8, "YAN"};
    for (const FileNode* crashed : {&zed, &yan}) {
        crashed->Arrive();
        for (int live : {1, 2}) {
            chat_.WriteFile(crashed->MailboxFrom(live), "x");
            chat_.WriteFile(crashed->MailboxTo(live), "\xff");
        }
    }
    a_ = &Enter(Caller(1));
    b_ = &Enter(Caller(2));
    ASSERT_TRUE(WaitLayout(*a_, 4, {PresenceLine(*b_), zed.PresenceLine(), yan.PresenceLine()}));
    ASSERT_TRUE(WaitLayout(*b_, 4, {PresenceLine(*a_), zed.PresenceLine(), yan.PresenceLine()}));

    // Far more than the 505 characters one outgoing queue holds.
    size_t bMark = b_->Door().Mark(Side::kCaller);
    std::string all;
    for (int line = 1; line <= 14; ++line) {
        std::string text =
            "line " + std::to_string(line) + " " + std::string(50, static_cast<char>('a' + line));
        ASSERT_TRUE(Shown(*a_, {a_, b_}, 4, text));
        a_->Type("\r");
        all += text;
    }
    EXPECT_GT(all.size(), 505u);
    EXPECT_EQ(DrawnSince(*b_, bMark, 4, PresenceLine(*a_)), all);
    EXPECT_TRUE(Delivers(*b_, *a_, 4, "bob still gets through"));
    for (const FileNode* crashed : {&zed, &yan})
        for (int live : {1, 2}) EXPECT_EQ(chat_.ReadFile(crashed->MailboxFrom(live)), "x");
}

// The chat directory vanishes under running nodes: each finds nobody, stays
// in its loop, and still leaves normally or on hang-up.
TEST_F(RoomFiles, TheChatDirectoryRemovedWhileNodesRun) {
    EnterTwo();
    // The nodes keep writing files into it while it goes; try until it is gone.
    std::error_code error;
    for (int attempt = 0; attempt < 1000 && std::filesystem::exists(chat_.Path()); ++attempt)
        std::filesystem::remove_all(chat_.Path(), error);
    ASSERT_FALSE(std::filesystem::exists(chat_.Path())) << error.message();
    for (ChatNode* n : {a_, b_}) {
        EXPECT_TRUE(WaitLayout(*n, 1, {"NO BODY HERE"}));
        EXPECT_TRUE(Echoes(*n, 1, "still here"));
    }
    a_->Type("\r/X\r");
    ASSERT_TRUE(a_->Door().WaitText(Side::kCaller, "GOODBYE PAGE")) << a_->Door().Dump();
    a_->Type(" ");
    auto status = a_->Door().WaitExit();
    ASSERT_TRUE(status) << a_->Door().Dump();
    EXPECT_EQ(status->code, 0);

    b_->Door().HangUp();
    status = b_->Door().WaitExit();
    ASSERT_TRUE(status) << b_->Door().Dump();
    EXPECT_EQ(status->code, 0);
    EXPECT_TRUE(b_->Door().WaitText(Side::kConsole, "NOTHING to DO!")) << b_->Door().Dump();
}

}  // namespace
