// The end-to-end harness checked on stand-in programs (shell scripts), so that
// a failing door test points at the door and not at its terminals.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/door_dir.h"
#include "tests/support/door_process.h"
#include "tests/support/vterm_screen.h"

namespace {

using support::CallerLink;
using support::DoorOptions;
using support::DoorProcess;
using support::ExitStatus;
using support::ScreenCell;
using support::ScreenPos;
using support::Side;
using support::VtermScreen;

DoorOptions Script(const std::string& script, CallerLink link = CallerLink::kSerial) {
    DoorOptions options;
    options.program = "/bin/sh";
    options.args = {"-c", script};
    options.caller = link;
    return options;
}

// --- The screen alone -------------------------------------------------------

struct ColourCase {
    const char* sgr;
    int fg, bg, meant_fg;
    bool bold, blink, reverse;
};

TEST(VtermScreen, ColoursReadBackAsPcColours) {
    const ColourCase cases[] = {
        {"", 7, 0, 7, false, false, false},  // terminal defaults
        {"\x1b[0;34;41m", 1, 4, 1, false, false, false},
        {"\x1b[0;33;46m", 6, 3, 6, false, false, false},
        {"\x1b[0;1;31m", 4, 0, 12, true, false, false},
        {"\x1b[0;1;37;44m", 7, 1, 15, true, false, false},
        {"\x1b[0;5;32m", 2, 0, 2, false, true, false},
        {"\x1b[0;7;35m", 5, 0, 5, false, false, true},
        {"\x1b[0;93m", 14, 0, 14, false, false, false},
        {"\x1b[0;1;36;40m\x1b[0m", 7, 0, 7, false, false, false},
    };
    for (const ColourCase& c : cases) {
        VtermScreen screen;
        screen.Feed(std::string(c.sgr) + "X");
        const ScreenCell cell = screen.Cell(1, 1);
        SCOPED_TRACE(support::Escaped(c.sgr));
        EXPECT_EQ(cell.text, "X");
        EXPECT_EQ(cell.fg, c.fg);
        EXPECT_EQ(cell.bg, c.bg);
        EXPECT_EQ(support::MeantForeground(cell), c.meant_fg);
        EXPECT_EQ(cell.bold, c.bold);
        EXPECT_EQ(cell.blink, c.blink);
        EXPECT_EQ(cell.reverse, c.reverse);
    }
}

TEST(VtermScreen, Cp437HighBytesBecomeGlyphsAndControlsStayControls) {
    VtermScreen screen;
    screen.FeedCp437("\xc9\xcd\xbb\r\n\xb3\x41\xb3\r\n\x0e");
    EXPECT_EQ(screen.RowText(1).substr(0, 9), "╔═╗");
    EXPECT_EQ(screen.Cell(2, 2).text, "A");
    EXPECT_EQ(screen.Cell(3, 2).text, "│");
    // 0x0e has a glyph on the PC screen, but sent to a terminal it is a control.
    EXPECT_EQ(screen.Cell(1, 3).text, " ");
}

TEST(VtermScreen, FindRowTextCursorAndReplies) {
    VtermScreen screen;
    screen.Feed("\x1b[3;5Hh\xc3\xa9llo\x1b[6n");
    EXPECT_EQ(screen.Find("héllo"), (ScreenPos{5, 3}));
    EXPECT_EQ(screen.Find("llo"), (ScreenPos{7, 3}));
    EXPECT_FALSE(screen.Find("absent"));
    EXPECT_EQ(screen.Cursor(), (ScreenPos{10, 3}));
    const std::string row = screen.RowText(3);
    EXPECT_EQ(row, "    héllo" + std::string(71, ' '));
    EXPECT_EQ(screen.TakeReplies(), "\x1b[3;10R");
    EXPECT_EQ(screen.Replies(), "");
}

// --- Programs on ptys ---------------------------------------------------------

TEST(DoorProcessHarness, CallerGetsCp437AndConsoleGetsStdout) {
    DoorProcess door(
        Script("printf '\\033[1;33;44m\\304\\263' > \"$PARLOUR_COM1\"; printf 'console \\342\\224\\200'"));
    ASSERT_EQ(door.WaitExit(), (ExitStatus{0, 0})) << door.Dump();
    EXPECT_EQ(door.Bytes(Side::kCaller), "\x1b[1;33;44m\xc4\xb3");
    const ScreenCell cell = door.Cell(Side::kCaller, 1, 1);
    EXPECT_EQ(cell.text, "─");
    EXPECT_EQ(support::MeantForeground(cell), 14);
    EXPECT_EQ(cell.bg, 1);
    EXPECT_EQ(door.Cell(Side::kCaller, 2, 1).text, "│");
    EXPECT_EQ(door.Find(Side::kConsole, "console ─"), (ScreenPos{1, 1})) << door.Dump();
}

TEST(DoorProcessHarness, KeysReachTheProgramFromBothSides) {
    DoorProcess door(
        Script("exec 3<>\"$PARLOUR_COM1\"; echo 'caller?' >&3; read a <&3; echo 'sysop?';"
               " read b; printf 'got %s and %s' \"$a\" \"$b\" >&3"));
    ASSERT_TRUE(door.WaitText(Side::kCaller, "caller?")) << door.Dump();
    ASSERT_TRUE(door.SendCaller("from caller\n"));
    ASSERT_TRUE(door.WaitText(Side::kConsole, "sysop?")) << door.Dump();
    ASSERT_TRUE(door.SendConsole("from sysop\n"));
    ASSERT_EQ(door.WaitExit(), (ExitStatus{0, 0})) << door.Dump();
    EXPECT_TRUE(door.Find(Side::kCaller, "got from caller and from sysop")) << door.Dump();
}

struct HangUpCase {
    CallerLink link;
    const char* script;
};

TEST(DoorProcessHarness, HangUpGivesTheProgramEndOfFile) {
    const HangUpCase cases[] = {
        {CallerLink::kSerial,
         "exec 3<>\"$PARLOUR_COM1\"; echo ready >&3; cat <&3 >/dev/null; echo 'line dropped'; "
         "exit 3"},
        // The caller on standard input and output, the console named apart.
        {CallerLink::kStdio,
         "echo ready; cat >/dev/null; echo 'line dropped' > \"$PARLOUR_CONSOLE\"; exit 3"},
    };
    for (const HangUpCase& c : cases) {
        SCOPED_TRACE(c.script);
        DoorProcess door(Script(c.script, c.link));
        ASSERT_TRUE(door.WaitText(Side::kCaller, "ready")) << door.Dump();
        door.HangUp();
        ASSERT_EQ(door.WaitExit(), (ExitStatus{3, 0})) << door.Dump();
        EXPECT_TRUE(door.Find(Side::kConsole, "line dropped")) << door.Dump();
    }
}

TEST(DoorProcessHarness, ReportsExitCodesAndSignals) {
    struct Case {
        const char* script;
        int terminate_with;  // 0: let it end by itself
        ExitStatus expected;
    };
    const Case cases[] = {
        {"exit 0", 0, {0, 0}},
        {"exit 7", 0, {7, 0}},
        {"kill -USR1 $$", 0, {-1, SIGUSR1}},
        {"echo up; while :; do sleep 1; done", SIGTERM, {-1, SIGTERM}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        DoorProcess door(Script(c.script, CallerLink::kNone));
        if (c.terminate_with != 0) {
            ASSERT_TRUE(door.WaitText(Side::kConsole, "up")) << door.Dump();
            door.Terminate(c.terminate_with);
        }
        EXPECT_EQ(door.WaitExit(), c.expected) << door.Dump();
        EXPECT_FALSE(door.Running());
    }
}

TEST(DoorProcessHarness, AnswersEachRipQueryOnce) {
    DoorProcess door(
        Script("exec 3<>\"$PARLOUR_COM1\"; for i in 1 2; do printf '\\033[!' >&3;"
               " echo \"answer $i: $(head -c 14 <&3)\"; done"));
    ASSERT_EQ(door.WaitExit(), (ExitStatus{0, 0})) << door.Dump();
    EXPECT_EQ(door.RipQueries(), 2);
    EXPECT_TRUE(door.Find(Side::kConsole, "answer 1: ANSI-TERM-OK!!")) << door.Dump();
    EXPECT_TRUE(door.Find(Side::kConsole, "answer 2: ANSI-TERM-OK!!")) << door.Dump();
}

TEST(DoorProcessHarness, AnswersARipQuerySplitBetweenReads) {
    DoorProcess door(
        Script("exec 3<>\"$PARLOUR_COM1\"; printf '\\033[' >&3; read go <&3; printf '!' >&3;"
               " echo \"answer: $(head -c 14 <&3)\""));
    ASSERT_TRUE(door.WaitBytes(Side::kCaller, "\x1b[")) << door.Dump();
    ASSERT_TRUE(door.SendCaller("go\n"));
    ASSERT_EQ(door.WaitExit(), (ExitStatus{0, 0})) << door.Dump();
    EXPECT_EQ(door.RipQueries(), 1);
    EXPECT_TRUE(door.Find(Side::kConsole, "answer: ANSI-TERM-OK!!")) << door.Dump();
}

// Whether a process is gone for good (a zombie left to init counts as gone).
bool Gone(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string pid_field, name, state;
    if (!(stat >> pid_field >> name >> state)) return true;
    return state == "Z" || state == "X";
}

TEST(DoorProcessHarness, DestructorKillsAProgramThatIgnoresTerminate) {
    pid_t leader = -1;
    pid_t child = -1;
    {
        DoorOptions options = Script(
            "trap '' TERM HUP; sleep 1000 & echo \"child $!\"; while :; do sleep 1; done", CallerLink::kNone);
        options.kill_grace = std::chrono::milliseconds(100);
        DoorProcess door(std::move(options));
        ASSERT_TRUE(door.WaitFor([](const support::Terminal&, const support::Terminal& console) {
            return console.bytes.find("\n") != std::string::npos;
        })) << door.Dump();
        leader = door.Pid();
        child = std::stoi(door.Bytes(Side::kConsole).substr(6));
    }
    EXPECT_EQ(kill(leader, 0), -1);  // reaped, not a zombie
    EXPECT_EQ(errno, ESRCH);
    // SIGKILL is sent, not yet delivered, when the leader has been reaped.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!Gone(child) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(Gone(child));
}

TEST(DoorProcessHarness, StartFailureIsReported) {
    DoorOptions options = Script("exit 0");
    options.work_dir = "/nonexistent/parlour-test";
    EXPECT_THROW(DoorProcess door(std::move(options)), std::runtime_error);
}

// --- Directories --------------------------------------------------------------

TEST(DoorDirs, AreRemovedWithEverythingInThem) {
    std::string chat_path, door_path;
    {
        support::TempDir chat = support::MakeChatDir();
        support::TempDir door = support::MakeDoorDir();
        chat_path = chat.Path();
        door_path = door.Path();
        EXPECT_EQ(chat_path.rfind("/dev/shm/parlour-test-", 0), 0u);
        chat.WriteFile("ONNOW1.DAT", "x");
        chat.WriteFile("NODE1/COPY.ICN", "y");
        support::WriteControlFile(door, {"SYSOPFIRST Ann", "SYSSEC 100"});
        EXPECT_EQ(chat.List(), (std::vector<std::string>{"NODE1", "ONNOW1.DAT"}));
        EXPECT_EQ(door.ReadFile("PARLOUR.CTL"), "SYSOPFIRST Ann\r\nSYSSEC 100\r\n");
        std::filesystem::permissions(chat.PathOf("NODE1"), std::filesystem::perms::none);
    }
    EXPECT_FALSE(std::filesystem::exists(chat_path));
    EXPECT_FALSE(std::filesystem::exists(door_path));
}

}  // namespace
