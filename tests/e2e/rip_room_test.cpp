// A RIPscrip caller in a room with ANSI callers: typing, actions through
// the button panels and leaving work on every screen, and a version-2
// terminal hears people arrive and leave, with the sysop's console kept
// clean of it.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/e2e/rip_lines_expected.h"
#include "tests/support/action_room.h"
#include "tests/support/rip_terminal.h"
#include "tests/support/room_traffic.h"

using namespace support;

namespace {

const std::vector<ActionSpec> kActions = {{"0", "Wave", "waves at everyone"}, {"0", "Hug", "hugs %1"}};

class RipRoom : public ActionRoom {
protected:
    ChatNode& EnterRip(CallerSpec caller, char version, FileAnswerer answer = {}) {
        DoorFiles files = SampleMedia();
        files.emplace_back("actions.dat", ActionsFile(kActions));
        nodes_.push_back(std::make_unique<ChatNode>(chat_, std::move(caller), std::vector<std::string>{},
                                                    RipOptions(version, std::move(answer)), files));
        ChatNode& node = *nodes_.back();
        EXPECT_TRUE(EnterRipRoom(node));
        EXPECT_TRUE(node.Door().WaitFor([&](const Terminal&, const Terminal&) {
            return chat_.Exists("ONNOW" + std::to_string(node.Caller().node) + ".DAT");
        }));
        return node;
    }

    // Waits for the line in the caller's stream after the mark.
    bool WaitLine(ChatNode& node, const std::string& line, size_t mark) {
        bool ok = node.Door().WaitFor([&](const Terminal& caller, const Terminal&) {
            return caller.bytes.find(line + "\r\n", mark) != std::string::npos;
        });
        if (!ok) ADD_FAILURE() << "no line " << Escaped(line) << "\n" << node.Door().Dump();
        return ok;
    }
};

// The letter of the panel button labelled so, from the panel's lines.
char LetterOf(const std::string& bytes, const std::string& label) {
    const auto& buttons = rip_expected::kPanelButtons;
    for (size_t k = 0; k < buttons.size(); ++k)
        if (bytes.rfind(buttons[k].first + label + "<>\r\n") != std::string::npos)
            return static_cast<char>('A' + k);
    return '?';
}

TEST_F(RipRoom, ARipscripCallerAndTwoAnsiCallersTypeActAndLeave) {
    ChatNode& alice = EnterRip(Caller(1), '1');
    ChatNode& bob = EnterWith(Caller(2), ActionsFile(kActions));
    ChatNode& carol = EnterWith(Caller(3), ActionsFile(kActions));
    ASSERT_TRUE(WaitAllLayouts());

    // Typing reaches every screen, the RIPscrip caller's text window included.
    ASSERT_TRUE(Shown(bob, {&alice, &carol}, 3, "hi alice"));
    ASSERT_TRUE(Shown(alice, {&bob, &carol}, 3, "hello both"));
    // Both lines ended, so that the next ones are commands of their own.
    bob.Type("\r");
    alice.Type("\r");
    ASSERT_TRUE(Settle());
    alice.Type("\r");  // the mark's line too

    // An action aimed at someone: the action panel, then the people panel.
    size_t mark = alice.Door().Mark(Side::kCaller);
    ASSERT_TRUE(Click(alice.Door(), "/?^M"));
    ASSERT_TRUE(WaitLine(alice, rip_expected::kPanelTail.back(), mark));
    std::string panel = alice.Door().BytesSince(Side::kCaller, mark);
    ASSERT_EQ(LetterOf(panel, "Hug"), 'B') << Escaped(panel);
    mark = alice.Door().Mark(Side::kCaller);
    ASSERT_TRUE(Click(alice.Door(), "B"));
    // The action panel goes, the people panel comes with the others' first names.
    ASSERT_TRUE(WaitLine(alice, "!|@FH87<QUIT>\r\n" + rip_expected::kPanelTail.back(), mark));
    std::vector<std::string> lines = StreamLines(alice.Door().BytesSince(Side::kCaller, mark));
    ASSERT_EQ(FirstLines(lines, rip_expected::kRemovePanel.size()), rip_expected::kRemovePanel);
    panel = alice.Door().BytesSince(Side::kCaller, mark);
    const char carolLetter = LetterOf(panel, "CAROL ");
    ASSERT_NE(LetterOf(panel, "BOB "), '?') << Escaped(panel);
    ASSERT_NE(carolLetter, '?') << Escaped(panel);
    mark = alice.Door().Mark(Side::kCaller);
    ASSERT_TRUE(Click(alice.Door(), std::string(1, carolLetter)));
    ASSERT_TRUE(WaitLine(alice, rip_expected::kRemovePanel.back(), mark));
    for (ChatNode* viewer : {&alice, &bob, &carol}) EXPECT_TRUE(WaitBox(*viewer, alice, "hugs CAROL"));

    // An ANSI caller's action shows in the RIPscrip caller's room.
    ASSERT_TRUE(OpenMenu(bob, {"Wave", "Hug"}));
    bob.Type("a");
    for (ChatNode* viewer : {&alice, &bob, &carol}) EXPECT_TRUE(WaitBox(*viewer, bob, "waves at everyone"));

    // "Leave" in the middle of a line: the line is ended first, then "/X"
    // (a line "so long/X" would be chat, not leaving).
    ASSERT_TRUE(Shown(alice, {&bob, &carol}, 3, "so long"));
    ASSERT_TRUE(Click(alice.Door(), "^M/X^M"));
    ASSERT_TRUE(alice.Door().WaitBytes(Side::kCaller, std::string(rip_expected::kGoodbyeField) + "\r\n"))
        << alice.Door().Dump();
    EXPECT_FALSE(chat_.Exists("ONNOW1.DAT"));
    for (ChatNode* other : {&bob, &carol})
        EXPECT_TRUE(WaitLayout(*other, 2, {PresenceLine(other == &bob ? carol : bob)}));
    ASSERT_TRUE(Click(alice.Door(), "^M"));
    std::optional<ExitStatus> status = alice.Door().WaitExit();
    ASSERT_TRUE(status) << alice.Door().Dump();
    EXPECT_EQ(*status, (ExitStatus{0, 0}));

    // The two left chat on.
    EXPECT_TRUE(Shown(carol, {&bob}, 2, "still here"));
}

// While a transfer runs the RIPscrip caller's node does nothing else: the
// others see its text stop, and what they type meanwhile waits in the
// mailboxes and arrives whole once the transfer is over.
TEST_F(RipRoom, WhatOthersTypeDuringATransferArrivesAfterIt) {
    // The sounds are held at entry and when Bob arrives; when Carol arrives
    // the terminal lacks COMM_ON.WAV.
    FileAnswerer answer = [](const FileQuestion& q) -> std::optional<std::string> {
        if (q.name == "COMM_ON.WAV" && q.asked == 5) return "0";
        return q.stamp;
    };
    ChatNode& alice = EnterRip(Caller(1), '2', answer);
    ChatNode& bob = Enter(Caller(2));
    ASSERT_TRUE(WaitLayout(alice, 2, {PresenceLine(bob)}));
    // A transfer that lasts until the test lets it end.
    alice.DoorDir().WriteFile("upload1.bat",
                              "echo \"$1\" > STARTED.TXT\nwhile [ ! -e GO.TXT ]; do sleep 0.05; done\n");
    ChatNode& carol = Enter(Caller(3));
    ASSERT_TRUE(alice.Door().WaitFor([&](const Terminal&, const Terminal&) {
        return alice.DoorDir().Exists("STARTED.TXT");
    })) << alice.Door().Dump();
    EXPECT_TRUE(chat_.Exists("ONNOW1.DAT"));
    // The copy waits in a staging directory of the node's own, outside the chat directory.
    std::string staged = alice.DoorDir().ReadFile("STARTED.TXT").value_or("");
    staged = staged.substr(0, staged.rfind('/'));
    EXPECT_TRUE(!staged.empty() && staged.rfind(chat_.Path(), 0) != 0 &&
                std::filesystem::is_directory(staged))
        << staged;

    const size_t mark = alice.Door().Mark(Side::kCaller);
    bob.Type("typed meanwhile");
    // Carol's node gets it; Alice's is busy.
    ASSERT_TRUE(carol.Door().WaitFor([&](const Terminal& caller, const Terminal&) {
        return caller.screen.Contains("typed meanwhile");
    })) << carol.Door().Dump();
    EXPECT_EQ(alice.Door().BytesSince(Side::kCaller, mark), "");

    alice.DoorDir().WriteFile("GO.TXT", "");
    ASSERT_TRUE(WaitAllLayouts());
    EXPECT_TRUE(alice.Door().WaitText(Side::kCaller, "typed meanwhile")) << alice.Door().Dump();
    EXPECT_FALSE(std::filesystem::exists(staged));
    EXPECT_FALSE(chat_.Exists("INCOM.DAT"));
    EXPECT_TRUE(Shown(bob, {&alice, &carol}, 3, " and after"));
}

// --- Arrival and departure sounds ------------------------------------------------------------

struct SoundCase {
    char version;
};
void PrintTo(const SoundCase& c, std::ostream* out) { *out << "version " << c.version; }

class RipSounds : public RipRoom, public testing::WithParamInterface<SoundCase> {};

// The lines of a room change's sound, from the raw window line on.
std::vector<std::string> SoundLines(const std::string& sound, const std::string& stamp) {
    return {"!|w0000000000\r!|!",      "!|1F030000" + sound, stamp, "!|1F030000" + sound, stamp,
            Query("$)" + sound + "$"), "!|w07062E0U01"};
}

TEST_P(RipSounds, SomeoneArrivesAndLeaves) {
    const char version = GetParam().version;
    ChatNode& alice = EnterRip(Caller(1), version);
    DoorProcess& door = alice.Door();
    std::string onStamp, offStamp;
    for (const FileQuestion& q : door.Questions()) {
        if (q.name == "COMM_ON.WAV") onStamp = q.stamp;
        if (q.name == "COMM_off.WAV") offStamp = q.stamp;
    }
    size_t mark = door.Mark(Side::kCaller);
    {
        ChatNode& bob = Enter(Caller(2));
        ASSERT_TRUE(WaitLayout(alice, 2, {PresenceLine(bob)}));
        ASSERT_TRUE(Echoes(alice, 2, "x"));
        std::string arrived = door.BytesSince(Side::kCaller, mark);
        if (version == '2') {
            std::vector<std::string> expected = SoundLines("COMM_ON.WAV", onStamp);
            EXPECT_EQ(FirstLines(LinesFrom(StreamLines(arrived), expected.front()), expected.size()),
                      expected);
        } else {
            EXPECT_EQ(arrived.find("!|"), std::string::npos) << Escaped(arrived);
        }
        mark = door.Mark(Side::kCaller);
        bob.Door().HangUp();
        ASSERT_TRUE(bob.Door().WaitExit()) << bob.Door().Dump();
    }
    ASSERT_TRUE(WaitLayout(alice, 1, {}));
    ASSERT_TRUE(Echoes(alice, 1, "y"));
    std::string left = door.BytesSince(Side::kCaller, mark);
    if (version == '2') {
        std::vector<std::string> expected = SoundLines("COMM_off.WAV", offStamp);
        EXPECT_EQ(FirstLines(LinesFrom(StreamLines(left), expected.front()), expected.size()), expected);
    } else {
        EXPECT_EQ(left.find("!|"), std::string::npos) << Escaped(left);
    }
    // The sysop's console shows the room again, nothing of the sound's lines
    // (while the terminal is asked they may show for a moment, with the
    // progress of a transfer).
    EXPECT_TRUE(door.WaitFor([](const Terminal&, const Terminal& console) {
        for (int row = 1; row <= 24; ++row)
            if (console.screen.RowText(row).find("!|") != std::string::npos) return false;
        return console.screen.Contains("[ALICE]");
    })) << door.Dump();
}

INSTANTIATE_TEST_SUITE_P(Versions, RipSounds, testing::Values(SoundCase{'1'}, SoundCase{'2'}),
                         [](const auto& param) { return std::string("Version") + param.param.version; });

}  // namespace
