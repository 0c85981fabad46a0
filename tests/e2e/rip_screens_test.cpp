// The RIPscrip screens as a RIPscrip terminal receives them from the real
// door: the title with the logo, the room screen, the action panel and its
// removal, and the farewell, line by line, for version-1 and version-2
// terminals; the sysop's console shows nothing of the panel.
#include <gtest/gtest.h>

#include "tests/e2e/rip_lines_expected.h"
#include "tests/support/action_room.h"
#include "tests/support/rip_terminal.h"
#include "tests/support/room_fixture.h"

using namespace support;
using namespace rip_expected;

namespace {

std::string Show(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines) out += "  " + Escaped(line) + "\n";
    return out;
}

// Compares the lines of the caller's stream from `first` on with the expected ones.
void ExpectLinesFrom(const std::string& bytes, const std::vector<std::string>& expected) {
    ASSERT_FALSE(expected.empty());
    std::vector<std::string> got =
        FirstLines(LinesFrom(StreamLines(bytes), expected.front()), expected.size());
    EXPECT_EQ(got, expected) << "got:\n" << Show(got) << "expected:\n" << Show(expected);
}

// The exchange for a file the terminal holds: the question is asked twice
// and answered with the door's stamp; an icon's second question comes
// after another "!|!". A colour change before it (the colour the answer is
// echoed in) is ended as a line of its own.
std::vector<std::string> HeldFile(const std::string& name, const std::string& stamp, bool icon,
                                  bool colourChange = true) {
    std::vector<std::string> lines;
    if (colourChange) lines.push_back("");
    lines.insert(lines.end(), {"!|!", "!|1F030000" + name, stamp});
    if (icon) lines.push_back("!|!");
    lines.push_back("!|1F030000" + name);
    lines.push_back(stamp);
    return lines;
}

// The stamp the terminal was asked about and answered for the file.
std::string StampAsked(DoorProcess& door, const std::string& name) {
    for (const FileQuestion& q : door.Questions())
        if (q.name == name) return q.stamp;
    return "(never asked)";
}

bool WaitLine(DoorProcess& door, const std::string& line, size_t from = 0) {
    bool ok = door.WaitFor([&](const Terminal& caller, const Terminal&) {
        return caller.bytes.find(line + "\r\n", from) != std::string::npos;
    });
    if (!ok) ADD_FAILURE() << "no line " << Escaped(line) << "\n" << door.Dump();
    return ok;
}

struct VersionCase {
    char version;
};
void PrintTo(const VersionCase& c, std::ostream* out) { *out << "version " << c.version; }

class RipSession : public testing::TestWithParam<VersionCase> {
protected:
    TempDir chat_ = MakeChatDir();
};

TEST_P(RipSession, TitleRoomAndFarewellLineByLine) {
    const char version = GetParam().version;
    ChatNode node(chat_, Caller(1), {}, RipOptions(version), SampleMedia());
    DoorProcess& door = node.Door();
    ASSERT_TRUE(EnterRipRoom(node));
    const std::string logo = version == '2' ? "LOGO2.BMP" : "LOGO2.ICN";
    std::vector<std::string> title = Join({kTitleHead, version == '2' ? kTitleVersion2 : kTitleVersion1,
                                           HeldFile(logo, StampAsked(door, logo), true), kTitleTail});
    if (version == '2') {
        title = Join({title,
                      HeldFile("comcodes.wav", StampAsked(door, "comcodes.wav"), false),
                      {Query("$)comcodes.wav$")},
                      HeldFile("COMM_ON.WAV", StampAsked(door, "COMM_ON.WAV"), false, false),
                      HeldFile("COMM_off.WAV", StampAsked(door, "COMM_off.WAV"), false, false)});
    }
    // The click's Enter is not echoed: the room screen follows at once.
    title = Join({title, kRoomScreen});
    ExpectLinesFrom(door.Bytes(Side::kCaller), title);
    EXPECT_TRUE(chat_.Exists("ONNOW1.DAT"));

    // A caller on a RIPscrip terminal gets no hint on row 24.
    EXPECT_EQ(door.Bytes(Side::kCaller).find("<<Hit /?"), std::string::npos);

    ASSERT_TRUE(Click(door, "^M/X^M"));
    ASSERT_TRUE(WaitLine(door, kGoodbyeField)) << door.Dump();
    std::vector<std::string> goodbye = kGoodbyeHead;
    if (version == '2') goodbye.push_back(kGoodbyeFontVersion2);
    goodbye = Join({goodbye,
                    kGoodbyeButtons,
                    {"!|1U1J7IGU7T0000<>Now Returning you to Test Harbour BBS<>"},
                    kGoodbyeThanks});
    if (version == '2') {
        // The sysop (Vance) has no photo in the door directory: "NONE.jpg" is shown.
        goodbye = Join({goodbye,
                        {"!|@8S19Installed for your use by,", "!|@8S1TNorma Vance, sysop ",
                         "!|@8S2Dof this fine system.", "!|@8S3H-Photo to left..."},
                        HeldFile("NONE.jpg", StampAsked(door, "NONE.jpg"), false, false),
                        {Query("$IMGSTYLE(0,70,45,290,175,ASPECT)$"), "!|1p0000NONE.jpg"}});
    } else {
        goodbye = Join({goodbye,
                        {"!|!"},
                        HeldFile("DCEARTH.ICN", StampAsked(door, "DCEARTH.ICN"), true),
                        {"", "!|!", "!|1I581602010DCEARTH.ICN"}});
    }
    goodbye.push_back(kGoodbyeField);
    ExpectLinesFrom(door.Bytes(Side::kCaller), goodbye);
    EXPECT_FALSE(chat_.Exists("ONNOW1.DAT"));

    ASSERT_TRUE(Click(door, "^M"));
    std::optional<ExitStatus> status = door.WaitExit();
    ASSERT_TRUE(status) << door.Dump();
    EXPECT_EQ(*status, (ExitStatus{0, 0}));
    const std::string bytes = door.Bytes(Side::kCaller);
    EXPECT_EQ(bytes.find("Returning you BBS..."), std::string::npos);

    if (version == '1') {
        // Nothing of version 2: no named font, no picture, no sound.
        for (const std::string& line : StreamLines(bytes)) {
            EXPECT_NE(line.rfind("!|y", 0), 0u) << Escaped(line);
            EXPECT_EQ(line.find("!|1p"), std::string::npos) << Escaped(line);
            for (const char* text : {"$IMGSTYLE", "$XFER", "$)", ".WAV", ".wav", ".jpg", ".BMP"})
                EXPECT_EQ(line.find(text), std::string::npos) << Escaped(line);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Versions, RipSession, testing::Values(VersionCase{'1'}, VersionCase{'2'}),
                         [](const auto& param) { return std::string("Version") + param.param.version; });

// --- The action panel ----------------------------------------------------------------------

class RipPanel : public ActionRoom {
protected:
    ChatNode& EnterRip(const std::string& actions) {
        DoorFiles files = SampleMedia();
        files.emplace_back("actions.dat", actions);
        nodes_.push_back(
            std::make_unique<ChatNode>(chat_, Caller(1), std::vector<std::string>{}, RipOptions('1'), files));
        EXPECT_TRUE(EnterRipRoom(*nodes_.back()));
        return *nodes_.back();
    }
};

// Rows 1 to 24 of the sysop's screen (row 25 holds the clock).
std::string ConsoleRows(const Terminal& console) {
    std::string rows;
    for (int row = 1; row <= 24; ++row) rows += console.screen.RowText(row) + "\n";
    return rows;
}

TEST_F(RipPanel, ThirteenActionsAreButtonsAToMAndTheConsoleNeverShowsThePanel) {
    std::vector<ActionSpec> records;
    for (int i = 1; i <= 15; ++i)
        records.push_back({"0", "Act" + std::to_string(i), "does thing " + std::to_string(i)});
    ChatNode& node = EnterRip(ActionsFile(records));
    DoorProcess& door = node.Door();

    // The line "/?" typed, not yet ended: the sysop's screen as it is now.
    node.Type("/?");
    ASSERT_TRUE(door.WaitFor([](const Terminal&, const Terminal& console) {
        return console.screen.Contains("/?");
    })) << door.Dump();
    std::string before;
    door.WaitFor([&](const Terminal&, const Terminal& console) {
        before = ConsoleRows(console);
        return true;
    });
    // The line "/?" is wiped when it is ended; then the panel comes.
    before.replace(before.find("/?"), 2, "  ");
    const size_t callerMark = door.Mark(Side::kCaller);
    const size_t consoleMark = door.Mark(Side::kConsole);
    node.Type("\r");
    ASSERT_TRUE(WaitLine(door, kPanelTail.back(), callerMark));

    std::vector<std::string> panel = kPanelHead;
    for (int k = 1; k <= 13; ++k) {
        panel.push_back(kPanelButtons[static_cast<size_t>(k - 1)].first + "Act" + std::to_string(k) + "<>");
        panel.push_back(kPanelButtons[static_cast<size_t>(k - 1)].second);
    }
    panel = Join({panel, kPanelTail});
    ExpectLinesFrom(door.BytesSince(Side::kCaller, callerMark), panel);
    const std::string sent = door.BytesSince(Side::kCaller, callerMark);
    for (const auto& [button, mouse] : {kPanelButtons[13], kPanelButtons[14]}) {
        EXPECT_EQ(sent.find(button), std::string::npos);
        EXPECT_EQ(sent.find(mouse), std::string::npos);
    }

    // The sysop's screen is what it was; nothing of the panel ever reached it.
    EXPECT_TRUE(door.WaitFor([&](const Terminal&, const Terminal& console) {
        return ConsoleRows(console) == before;
    })) << door.Dump();
    EXPECT_EQ(door.BytesSince(Side::kConsole, consoleMark).find("!|"), std::string::npos);

    const size_t removeMark = door.Mark(Side::kCaller);
    const size_t consoleRemoveMark = door.Mark(Side::kConsole);
    ASSERT_TRUE(Click(door, "Q"));
    ASSERT_TRUE(WaitLine(door, kRemovePanel.back(), removeMark));
    ExpectLinesFrom(door.BytesSince(Side::kCaller, removeMark), kRemovePanel);
    EXPECT_TRUE(door.WaitFor([&](const Terminal&, const Terminal& console) {
        return ConsoleRows(console) == before;
    })) << door.Dump();
    EXPECT_EQ(door.BytesSince(Side::kConsole, consoleRemoveMark).find("!|"), std::string::npos);

    // The room goes on: nothing was played, typing is drawn.
    node.Type("after");
    EXPECT_TRUE(door.WaitText(Side::kCaller, "after")) << door.Dump();
    EXPECT_TRUE(
        door.WaitFor([](const Terminal& caller, const Terminal&) { return !BoxShown(caller.screen); }));
}

}  // namespace

// --- Command lines start lines ------------------------------------------------------------------

// RIPscrip takes "!|" as a command only at the start of a line: over a whole
// session (title, sounds, room, the action panel and its removal, someone
// arriving and leaving, the farewell) every "!|" the door sends begins the
// stream or follows a CR or LF, never a colour change, a cursor move or a
// screen clear on the same line.
class RipLineStarts : public ActionRoom, public testing::WithParamInterface<VersionCase> {};

TEST_P(RipLineStarts, EveryCommandTheDoorSendsBeginsALine) {
    const char version = GetParam().version;
    DoorFiles files = SampleMedia();
    files.emplace_back("actions.dat", ActionsFile({{"0", "Wave", "waves at everyone"}}));
    nodes_.push_back(
        std::make_unique<ChatNode>(chat_, Caller(1), std::vector<std::string>{}, RipOptions(version), files));
    ChatNode& rip = *nodes_.back();
    DoorProcess& door = rip.Door();
    ASSERT_TRUE(EnterRipRoom(rip));
    ASSERT_TRUE(door.WaitFor([&](const Terminal&, const Terminal&) { return chat_.Exists("ONNOW1.DAT"); }));

    // The action panel, and its removal.
    size_t mark = door.Mark(Side::kCaller);
    ASSERT_TRUE(Click(door, "/?^M"));
    ASSERT_TRUE(WaitLine(door, kPanelTail.back(), mark));
    mark = door.Mark(Side::kCaller);
    ASSERT_TRUE(Click(door, "Q"));
    ASSERT_TRUE(WaitLine(door, kRemovePanel.back(), mark));

    // Someone arrives and leaves (a version-2 terminal hears both).
    mark = door.Mark(Side::kCaller);
    ChatNode& bob = EnterWith(Caller(2), std::nullopt);
    ASSERT_TRUE(door.WaitText(Side::kCaller, PresenceLine(bob))) << door.Dump();
    if (version == '2') {
        ASSERT_TRUE(WaitLine(door, Query("$)COMM_ON.WAV$"), mark));
    }
    bob.Type("/x\r");
    ASSERT_TRUE(bob.Door().WaitText(Side::kCaller, "GOODBYE PAGE")) << bob.Door().Dump();
    bob.Type(" ");
    ASSERT_TRUE(bob.Door().WaitExit()) << bob.Door().Dump();
    if (version == '2') {
        ASSERT_TRUE(WaitLine(door, Query("$)COMM_off.WAV$"), mark));
    }
    ASSERT_TRUE(door.WaitFor([&](const Terminal& caller, const Terminal&) {
        return !caller.screen.Contains(PresenceLine(bob));
    })) << door.Dump();

    // The farewell, to the end of the run.
    ASSERT_TRUE(Click(door, "^M/X^M"));
    ASSERT_TRUE(WaitLine(door, kGoodbyeField)) << door.Dump();
    ASSERT_TRUE(Click(door, "^M"));
    ASSERT_TRUE(door.WaitExit()) << door.Dump();

    const std::string bytes = door.Bytes(Side::kCaller);
    int commands = 0;
    for (size_t at = bytes.find("!|"); at != std::string::npos; at = bytes.find("!|", at + 2)) {
        ++commands;
        if (at == 0 || bytes[at - 1] == '\n' || bytes[at - 1] == '\r') continue;
        const size_t from = at > 40 ? at - 40 : 0;
        ADD_FAILURE() << "a command in the middle of a line: ..." << Escaped(bytes.substr(from, at - from))
                      << "[" << Escaped(bytes.substr(at, 20)) << "...]";
    }
    EXPECT_GT(commands, 200);
}

INSTANTIATE_TEST_SUITE_P(Versions, RipLineStarts, testing::Values(VersionCase{'1'}, VersionCase{'2'}),
                         [](const auto& param) { return std::string("Version") + param.param.version; });
