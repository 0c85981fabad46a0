// doorcfg as the sysop meets it: the real program on a pseudo-terminal, keys
// and clicks as an xterm sends them, the screen read through libvterm and
// the control file compared byte for byte.
#include <gtest/gtest.h>
#include <signal.h>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "tests/setup/doorcfg_run.h"

namespace setup_test {
namespace {

using support::DosLines;
using support::Escaped;

class Doorcfg : public DoorcfgRun {};

// The whole file as doorcfg should write it.
void ExpectFile(const std::optional<std::string>& got, const std::vector<std::string>& lines) {
    ASSERT_TRUE(got) << "no control file";
    EXPECT_EQ(Escaped(*got), Escaped(DosLines(lines)));
}

TEST_F(Doorcfg, GuidedQuestionsWriteANewFile) {
    Start();
    // Centred on row 2: column 40 - 20 / 2.
    ASSERT_TRUE(SeeAt(30, 2, "CREATING PARLOUR.CTL"));
    const size_t bellsBefore = Bells();
    ASSERT_TRUE(Play({
        {"Enter the sysop's first name!", "norvel\r"},  // the first letter typed is upper-cased
        {"Enter the sysop's Last name !", "Quillan\r"},
        {"Sysop Security Level?", "ab\r100\r"},  // not a number: asked again
        {"Type the BBS Name!", "Zenkor Class\r"},
        {"Is this system running", "y"},  // "y" answers Yes: colour, so MONO stays off
        {"Bulletin pause code here! SPACE=NONE", " \r"},
        {"[ Choose what type of BBS drop file your system uses! ]", "x\r14\r1\r"},
        {"Set color detect for 1. Tells", "n"},
        {"COMPORT 0 for DROP File", "0\r"},
        {"Do you use a FOSSIL", "Y"},
        {"Do you use an extended", "n"},
        {"Are you using a locked port?", "y"},
        {"Type your locked baud (no commas)", "38400\r"},
        {"Do you use the default", "N"},
        {"(PORT#1) HEX and IRQ (0 Default)", "03F8 4\r"},
        {"(PORT#2) HEX and IRQ (0 Default)", "0\r"},
        {"(PORT#3) HEX and IRQ (0 Default)", "03E8 4\r"},
        {"(PORT#4) HEX and IRQ (0 Default)", "02E8 3\r"},
        {"Max time in door, \"0\" if in drop file.", "60\r"},
        {"Would you like the status bar", "y"},
        {"Status Forground Color?", "14\r"},
        {"Status BackGround Color?", "4\r"},
        {"RAM DRIVE REQUIRED FOR CHAT TO WORK!", "/dev/shm/parlour/\r"},
        {"Do you want to save", "y"},
    }));
    ASSERT_TRUE(See("EXAMPLE FOR TESTING at LOCAL"));
    // The letter in the grid plays the error sweep (a bell); 14 is asked again silently.
    EXPECT_GE(Bells() - bellsBefore, 1u);
    Send("\r");
    EXPECT_EQ(ExitCode(), 0);
    ExpectFile(File(), {"Sysopfirst Norvel", "SysopLast Quillan", "BBSName Zenkor Class BBS", ";MONO",
                        "BBSTYPE DOORSYS", "Fossil", "SYSSEC 100", "LOCKBAUD 38400", "PORT1 03F8 4", ";port2",
                        "PORT3 03E8 4", "PORT4 02E8 3", "Maxtime 60", "Status ON", "Statfore 14",
                        "Statback 4", ";Color1", "EXTRA /dev/shm/parlour/"});
    ExpectTerminalPutBack(run_->Bytes(support::Side::kConsole));
}

TEST_F(Doorcfg, MenuEditsAnExistingFile) {
    dir_.WriteFile("PARLOUR.CTL",
                   DosLines({"; sample", "Sysopfirst Norvel", "SysopLast Quillan", "BBSName Zenkor Class BBS",
                             "BBSTYPE DOORSYS", "SYSSEC 100", "LOCKBAUD ", "Maxtime 120", "Status ON",
                             "EXTRA /dev/shm/parlour/"}));
    Start();
    // Row 21 comes last in a frame: the values above are drawn by then.
    ASSERT_TRUE(See("[ESC] to End!"));
    const std::pair<std::pair<int, int>, const char*> shown[] = {
        {{18, 5}, "Norvel"},
        {{56, 5}, "Quillan"},
        {{18, 6}, "Zenkor Class"},
        {{18, 7}, "NO [COLOR On]"},
        {{56, 7}, "DOORSYS"},
        {{18, 8}, "FROM DROP FILE"},
        {{56, 8}, "NO"},
        {{74, 8}, "100"},
        {{18, 10}, "DEFAULT"},
        {{18, 12}, "120"},
        {{56, 12}, "ON"},
        {{18, 13}, "NOT SET!"},
        {{56, 13}, "NOT SET!"},
        {{18, 14}, "OFF"},
        {{16, 15}, "/dev/shm/parlour/"},
    };
    for (const auto& [at, text] : shown) EXPECT_EQ(At(at.first, at.second, std::string(text).size()), text);
    EXPECT_EQ(Cell(18, 5).fg, 15);
    EXPECT_EQ(Row(21), " Select one to Edit. Enter number or select with mouse.        [ESC] to End!    ");

    // By number: the editor starts from the value.
    Send("1\r");
    ASSERT_TRUE(See("Enter the sysop's first name!"));
    EXPECT_TRUE(SeeAt(8, 11, "Norvel"));
    EXPECT_TRUE(SeeAt(31, 2, "EDITING PARLOUR.CTL"));  // the file is there: not "CREATING"
    Send(std::string(6, '\x7f') + "vera\r");           // DEL erases, as most terminals send it for Backspace
    ASSERT_TRUE(SeeAt(18, 5, "Vera  "));
    // By mouse: the status line, answered No with the button.
    Send(Click(40, 12));
    ASSERT_TRUE(See("Would you like the status bar"));
    Send(Click(15, 11));
    ASSERT_TRUE(SeeAt(56, 12, "OFF"));
    // The type grid, answered with a click on an entry.
    Send(Click(50, 7));
    ASSERT_TRUE(See("[ Choose what type of BBS drop file your system uses! ]"));
    EXPECT_TRUE(SeeAt(72, 12, "1"));  // the current type's number
    Send(Click(56, 12));
    ASSERT_TRUE(SeeAt(56, 7, "TRIBBS"));
    // A status colour is shown in its own colour.
    Send("18\r");
    ASSERT_TRUE(See("Status Forground Color?"));
    Send("14\r");
    ASSERT_TRUE(SeeAt(18, 13, "14"));
    EXPECT_EQ(support::MeantForeground(Cell(18, 13)), 14);
    // Esc on row 21 ends the menu; Yes saves.
    Send(Click(70, 21));
    ASSERT_TRUE(See("Do you want to save"));
    Send(Click(5, 11));
    ASSERT_TRUE(See("EXAMPLE FOR TESTING at LOCAL"));
    Send(Click(40, 12));
    EXPECT_EQ(ExitCode(), 0);
    ExpectFile(File(), {"; sample", "Sysopfirst Vera", "SysopLast Quillan", "BBSName Zenkor Class BBS",
                        ";MONO", "BBSTYPE TRIBBS", "SYSSEC 100", "LOCKBAUD ", ";port1", ";port2", ";port3",
                        ";port4", "Maxtime 120", "Status OFF", "Statfore 14", ";Statback", ";Color1",
                        "EXTRA /dev/shm/parlour/"});
}

TEST_F(Doorcfg, EscInTheFirstQuestionSavesEmptyFields) {
    Start();
    ASSERT_TRUE(See("Enter the sysop's first name!"));
    Send(kEsc);
    EXPECT_TRUE(SeeAt(3, 7, "the PARLOUR.CTL file     "));
    EXPECT_TRUE(SeeAt(37, 7, "SYSSEC: no sysop security level"));  // the warning beside it
    Send("Y");
    ASSERT_TRUE(See("EXAMPLE FOR TESTING at LOCAL"));
    Send(" ");
    EXPECT_EQ(ExitCode(), 0);
    ExpectFile(File(), {"Sysopfirst ", "SysopLast ", "BBSName  BBS", ";MONO", "BBSTYPE UNKNOWN", "SYSSEC ",
                        "LOCKBAUD ", ";port1", ";port2", ";port3", ";port4", ";MAXTIME", "Status OFF",
                        ";Statfore", ";Statback", ";Color1"});
    ExpectTerminalPutBack(run_->Bytes(support::Side::kConsole));
}

// Read and written again without a change, a file keeps its bytes; the
// sample's own comment lines are the only loss.
TEST_F(Doorcfg, AFileWrittenAndReadBackStaysTheSame) {
    dir_.WriteFile("PARLOUR.CTL", DosLines(SampleLines()));
    Start();
    ASSERT_TRUE(See("DISPLAY SELECTIONS AND EDIT MENU!"));
    Send(kEsc);
    ASSERT_TRUE(See("Do you want to save"));
    Send("y");
    ASSERT_TRUE(See("EXAMPLE FOR TESTING at LOCAL"));
    Send("\r");
    EXPECT_EQ(ExitCode(), 0);
    ExpectFile(File(), SampleLines());
}

TEST_F(Doorcfg, TypesTheDoorAcceptsButTheGridLacksShowUnknownAndAreKept) {
    std::vector<std::string> lines = SampleLines();
    lines[4] = "BBSTYPE WC30";
    dir_.WriteFile("PARLOUR.CTL", DosLines(lines));
    Start();
    ASSERT_TRUE(SeeAt(56, 7, "UNKNOWN "));
    Send(kF3);  // save and exit, no question
    ASSERT_TRUE(See("EXAMPLE FOR TESTING at LOCAL"));
    Send("\r");
    EXPECT_EQ(ExitCode(), 0);
    ExpectFile(File(), lines);
    ExpectTerminalPutBack(run_->Bytes(support::Side::kConsole));
}

// DOOR32, the type most BBS programs write today, has its place in the grid
// with a line of its own, by number and by click.
TEST_F(Doorcfg, TheGridOffersDoor32) {
    for (const std::string& choose : {std::string("13\r"), Click(8, 7)}) {
        SCOPED_TRACE(Escaped(choose));
        dir_.WriteFile("PARLOUR.CTL", DosLines(SampleLines()));
        Start();
        ASSERT_TRUE(SeeAt(56, 7, "DOORSYS"));
        Send("6\r");
        ASSERT_TRUE(SeeAt(5, 7, "[13] DOOR32"));
        EXPECT_EQ(At(19, 7, 39), "DOOR32.SYS: the BBS hands over the line");
        EXPECT_EQ(Cell(5, 7).bg, 1);
        EXPECT_TRUE(SeeAt(72, 12, "1"));  // DOORSYS is number 1
        Send(choose);
        ASSERT_TRUE(SeeAt(56, 7, "DOOR32 "));
        Send(kF3);
        ASSERT_TRUE(See("EXAMPLE FOR TESTING at LOCAL"));
        Send("\r");
        EXPECT_EQ(ExitCode(), 0);
        std::vector<std::string> lines = SampleLines();
        lines[4] = "BBSTYPE DOOR32";
        ExpectFile(File(), lines);
    }
}

// The line editor on a real terminal: the keys an xterm sends for the
// arrows, Home, End and Delete; a name longer than its box scrolls inside
// it; a number typed over is replaced; Ctrl-C asks before it leaves.
TEST_F(Doorcfg, TheLineEditorAsASysopExpects) {
    std::vector<std::string> lines = SampleLines();
    lines[0] = "Sysopfirst Abcdefghijklmnopqrstuvwxyz";
    dir_.WriteFile("PARLOUR.CTL", DosLines(lines));
    Start();
    ASSERT_TRUE(See("[ESC] to End!"));
    Send("1\r");
    ASSERT_TRUE(SeeAt(8, 11, "lmnopqrstuvwxyz\u2591"));  // the end, and the strip's edge
    Send("\x1b[H");                                      // Home
    ASSERT_TRUE(SeeAt(8, 11, "Abcdefghijklmno\u2591"));
    Send("\x1b[3~\x1b[C\x1b[3~");  // Delete, Right, Delete: "bdefg..."
    ASSERT_TRUE(SeeAt(8, 11, "bdefghijklmnopq\u2591"));
    Send("\x1b[F\x7f\x1b[DX");  // End, Backspace, Left, X over the y
    ASSERT_TRUE(SeeAt(8, 11, "klmnopqrstuvwxX\u2591"));
    Send("\r");
    ASSERT_TRUE(SeeAt(18, 5, "bdefghijklmnopq"));
    Send("16\r");  // maximum time 120: typed over, not appended
    ASSERT_TRUE(See("Max time in door"));
    ASSERT_TRUE(SeeAt(8, 11, "120"));
    Send("45\r");
    ASSERT_TRUE(SeeAt(18, 12, "45 "));
    Send("2\r");
    ASSERT_TRUE(See("Enter the sysop's Last name !"));
    Send("\x03");
    ASSERT_TRUE(See("Leave doorcfg now?"));
    Send("n");
    ASSERT_TRUE(SeeAt(8, 11, "Quillan"));
    Send("\x03");
    ASSERT_TRUE(See("Leave doorcfg now?"));
    Send("y");
    EXPECT_EQ(ExitCode(), 0);
    ExpectFile(File(), lines);  // nothing written
    ExpectTerminalPutBack(run_->Bytes(support::Side::kConsole));
}

// Every value the door would refuse or misread is refused in its editor,
// with what is wanted above the box; the value stays to be put right.
TEST_F(Doorcfg, BadValuesAreRefusedWithWhy) {
    struct Refusal {
        const char* item;
        const char* title;
        const char* bad;
        const char* note;
        const char* good;  // typed after it
        int col, row;      // where the menu shows the value
        const char* shown;
    };
    const Refusal cases[] = {
        {"16", "Max time in door", "abc", "Please type a number from 0 to 32767", "00", 18, 12,
         "FROM DROP FILE"},
        {"9", "Sysop Security Level?", "-1", "Please type a number from 0 to 32767", "200", 74, 8, "200 "},
        {"7", "COMPORT 0 for DROP File", "5", "Please type a number from 0 to 4", "2", 18, 8, "2 "},
        {"18", "Status Forground Color?", "16", "Please type a number from 0 to 15", "14", 18, 13, "14 "},
        {"19", "Status BackGround Color?", "9", "Please type a number from 0 to 7", "4", 56, 13, "4 "},
        {"22", "RAM DRIVE REQUIRED FOR CHAT TO WORK!", "Shm/parlour",
         "Please type a full path, as /dev/shm/parlour/ or E:\\", "\x1b[H\x1b[2~/dev/", 16, 15,
         "/dev/Shm/parlour/ "},
    };
    dir_.WriteFile("PARLOUR.CTL", DosLines(SampleLines()));
    Start();
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.item);
        ASSERT_TRUE(See("[ESC] to End!"));
        Send(std::string(c.item) + "\r");
        ASSERT_TRUE(See(c.title));
        if (std::string(c.item) == "22") Send(std::string(17, '\x7f'));
        Send(std::string(c.bad) + "\r");
        ASSERT_TRUE(SeeAt(1, 5, c.note));
        EXPECT_TRUE(See(c.title));  // asked again
        Send(std::string(c.good) + "\r");
        ASSERT_TRUE(SeeAt(c.col, c.row, c.shown));
    }
    // The locked rate, behind its yes/no question.
    Send("10\r");
    ASSERT_TRUE(
        Play({{"Are you using a locked port?", "y"}, {"Type your locked baud (no commas)", "38400ab\r"}}));
    ASSERT_TRUE(SeeAt(1, 5, "Please type a number from 0 to 4000000"));
    Send("\x7f\x7f\r");
    ASSERT_TRUE(SeeAt(18, 9, "38400 "));
    Send(kF3);
    ASSERT_TRUE(See("EXAMPLE FOR TESTING at LOCAL"));
    Send("\r");
    EXPECT_EQ(ExitCode(), 0);
    ExpectFile(File(), {"Sysopfirst Norvel", "SysopLast Quillan", "BBSName Zenkor Class BBS", ";MONO",
                        "BBSTYPE DOORSYS", "Comport 2", "SYSSEC 200", "LOCKBAUD 38400", ";port1", ";port2",
                        ";port3", ";port4", ";MAXTIME", "Status ON", "Statfore 14", "Statback 4", ";Color1",
                        "EXTRA /dev/Shm/parlour/"});
}

// 80 x 24, an xterm's first size, is one row short: doorcfg says so and
// waits; grown to 80 x 25 it shows the menu, and Esc while it waits leaves.
TEST_F(Doorcfg, ATerminalTooSmallIsToldAndWaitedFor) {
    dir_.WriteFile("PARLOUR.CTL", DosLines(SampleLines()));
    Start({"PARLOUR.CTL"}, 24);
    ASSERT_TRUE(See("doorcfg needs a terminal of at least 80 x 25; this one is 80 x 24."));
    EXPECT_TRUE(run_->Find(support::Side::kConsole, "Make it larger, or press Esc to leave."));
    EXPECT_FALSE(run_->Find(support::Side::kConsole, "DISPLAY SELECTIONS AND EDIT MENU!"));
    // The window grows: the terminal tells doorcfg (SIGWINCH).
    const int fd = ::open(run_->ConsoleDevice().c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(fd, 0);
    struct winsize ws {};
    ws.ws_col = 80;
    ws.ws_row = 25;
    ASSERT_EQ(::ioctl(fd, TIOCSWINSZ, &ws), 0);
    ::close(fd);
    ASSERT_TRUE(See("DISPLAY SELECTIONS AND EDIT MENU!"));
    EXPECT_FALSE(run_->Find(support::Side::kConsole, "doorcfg needs a terminal"));
    Send(kEsc);
    ASSERT_TRUE(See("Do you want to save"));
    Send("n");
    ASSERT_TRUE(See("EXAMPLE FOR TESTING at LOCAL"));
    Send("\r");
    EXPECT_EQ(ExitCode(), 0);

    Start({"NEW.CTL"}, 24);
    ASSERT_TRUE(See("this one is 80 x 24."));
    Send(kEsc);
    EXPECT_EQ(ExitCode(), 0);
    EXPECT_FALSE(dir_.Exists("NEW.CTL"));
    // Put back (the mouse was never asked for yet): cursor shown, the screen left.
    const std::string bytes = run_->Bytes(support::Side::kConsole);
    EXPECT_TRUE(bytes.ends_with("\x1b[?1049l")) << Escaped(bytes);
    EXPECT_NE(bytes.rfind("\x1b[?25h"), std::string::npos);
}

TEST_F(Doorcfg, NumbersWithoutAnItemOnlyRedrawTheMenu) {
    dir_.WriteFile("PARLOUR.CTL", DosLines(SampleLines()));
    Start();
    ASSERT_TRUE(See("DISPLAY SELECTIONS AND EDIT MENU!"));
    for (const char* typed : {"99", "a", "21", "1234"}) {
        SCOPED_TRACE(typed);
        Send(typed);
        const std::string echo = std::string(typed) == "a" ? "A" : std::string(typed).substr(0, 3);
        ASSERT_TRUE(See("mouse.  " + echo));  // echoed from column 58, at most three characters
        EXPECT_EQ(Cell(58, 21).bg, 1);        // in the line's own white on blue
        EXPECT_EQ(support::MeantForeground(Cell(58, 21)), 15);
        Send("\r");
        ASSERT_TRUE(SeeAt(56, 21, "        [ESC]"));  // the echo is gone: redrawn, no editor
        EXPECT_TRUE(run_->Find(support::Side::kConsole, "DISPLAY SELECTIONS AND EDIT MENU!"));
    }
    // Backspace takes back what was typed.
    Send(
        "9\x7f"
        "1\r");
    ASSERT_TRUE(See("Enter the sysop's first name!"));
    Send(kEsc);
    ASSERT_TRUE(See("Do you want to save"));
    Send("n");
    ASSERT_TRUE(See("EXAMPLE FOR TESTING at LOCAL"));
    Send("\r");
    EXPECT_EQ(ExitCode(), 0);
    ExpectFile(File(), SampleLines());
}

TEST_F(Doorcfg, HelpAndTheCurrentSetupInsideDialogs) {
    Start();
    ASSERT_TRUE(See("Enter the sysop's first name!"));
    // Sixteen letters into a field of fifteen, then F1: its help waits beside the editor.
    Send(std::string("Abcdefghijklmnop") + kF1);
    ASSERT_TRUE(SeeAt(49, 6, "[HELP FOR SYSOP FIRST NAME ]"));
    // The help's last line is on the editor's row, drawn after the input: the
    // sixteenth letter was not echoed, the strip's edge is still there.
    ASSERT_TRUE(SeeAt(49, 11, "ENTER CAPS IF APPLICABLE!"));
    EXPECT_EQ(At(8, 11, 16), "Abcdefghijklmno\u2591");
    // The first name's colours, white on blue, and the block cursor while typing.
    EXPECT_EQ(support::MeantForeground(Cell(8, 11)), 15);
    EXPECT_EQ(Cell(8, 11).bg, 1);
    EXPECT_NE(run_->Bytes(support::Side::kConsole).find("\x1b[1 q"), std::string::npos);
    Send("z");  // closes the help, and is not typed
    ASSERT_TRUE(Gone("ENTER CAPS IF APPLICABLE!"));
    EXPECT_EQ(At(8, 11, 16), "Abcdefghijklmno\u2591");
    // F2 shows the menu with the values, and the editor comes back.
    Send(kF2);
    ASSERT_TRUE(SeeAt(2, 21, " Press a mouse button or hit enter to resume entering data!"));
    Send("\r");
    ASSERT_TRUE(SeeAt(8, 11, "Abcdefghijklmno\u2591"));
    Send("\r");
    // The legend's [F1] clicked: the help of the last name; a click anywhere closes it.
    ASSERT_TRUE(See("Enter the sysop's Last name !"));
    Send(Click(8, 20));
    ASSERT_TRUE(See("[HELP ON SYSOP LAST NAME ]"));
    Send(Click(70, 3));
    ASSERT_TRUE(Gone("[HELP ON SYSOP LAST NAME ]"));
    ASSERT_TRUE(Play({// A letter beyond ASCII comes as UTF-8 and is stored in code page 437.
                      {"Enter the sysop's Last name !", "Qu\u00e9\r"},
                      {"Sysop Security Level?", "5\r"},
                      {"Type the BBS Name!", "Bee Hive\r"},
                      {"Is this system running", kF2}}));
    // F2 in the yes/no dialog: the note from column 1, the values so far.
    ASSERT_TRUE(SeeAt(1, 21, " Press a mouse button or hit enter to resume entering data!"));
    EXPECT_EQ(At(18, 5, 15), "Abcdefghijklmno");
    EXPECT_EQ(At(74, 8, 1), "5");
    Send(Click(30, 18));  // any click resumes
    ASSERT_TRUE(See("Is this system running"));
    // F1 in the grid has no window: the number typed after it counts.
    ASSERT_TRUE(Play({{"Is this system running", "N"},
                      {"Bulletin pause code here! SPACE=NONE", "@P\r"},
                      {"[ Choose what type of BBS drop file your system uses! ]", std::string(kF1) + "5\r"},
                      {"Set color detect for 1. Tells", kF1}}));
    // A help that stays: beside the yes/no dialog until it is answered.
    ASSERT_TRUE(SeeAt(49, 6, "Tells door to select ANSI"));
    EXPECT_TRUE(run_->Find(support::Side::kConsole, "[Y]es"));
    Send("y");
    ASSERT_TRUE(See("COMPORT 0 for DROP File"));
    EXPECT_FALSE(run_->Find(support::Side::kConsole, "Tells door to select ANSI"));
    // The legend's [ESC] ends the questions.
    Send(Click(64, 20));
    ASSERT_TRUE(See("Do you want to save"));
    Send("y");
    ASSERT_TRUE(See("EXAMPLE FOR TESTING at LOCAL"));
    Send("\r");
    EXPECT_EQ(ExitCode(), 0);
    ExpectFile(File(), {"Sysopfirst Abcdefghijklmno", "SysopLast Qu\x82", "BBSName Bee Hive BBS",
                        "Pausecode @P", "MONO", "BBSTYPE PCB14", "SYSSEC 5", "LOCKBAUD ", ";port1", ";port2",
                        ";port3", ";port4", ";MAXTIME", "Status OFF", ";Statfore", ";Statback", "Color1"});
}

// F3, as the legend says, saves and exits: by key or by a click on the
// legend; a file the door would refuse is not saved without a question.
TEST_F(Doorcfg, F3InAQuestionKeepsTheAnswerAndSaves) {
    for (const std::string& f3 : {std::string(kF3), Click(50, 20)}) {
        SCOPED_TRACE(Escaped(f3));
        Start();
        ASSERT_TRUE(See("Enter the sysop's first name!"));
        Send("Norvel");
        ASSERT_TRUE(SeeAt(8, 11, "Norvel"));
        Send(f3);
        // The door would refuse this file: F3 asks first, beside what is wrong.
        ASSERT_TRUE(See("Do you want to save"));
        EXPECT_TRUE(SeeAt(37, 6, "The door would refuse or misread:"));
        EXPECT_TRUE(SeeAt(37, 7, "SYSSEC: no sysop security level"));
        EXPECT_TRUE(SeeAt(37, 8, "BBSTYPE: no drop file type chosen"));
        Send("y");
        ASSERT_TRUE(See("EXAMPLE FOR TESTING at LOCAL"));
        Send("\r");
        EXPECT_EQ(ExitCode(), 0);
        ExpectFile(File(), {"Sysopfirst Norvel", "SysopLast ", "BBSName  BBS", ";MONO", "BBSTYPE UNKNOWN",
                            "SYSSEC ", "LOCKBAUD ", ";port1", ";port2", ";port3", ";port4", ";MAXTIME",
                            "Status OFF", ";Statfore", ";Statback", ";Color1"});
        ExpectTerminalPutBack(run_->Bytes(support::Side::kConsole));
        ASSERT_EQ(dir_.List(), std::vector<std::string>{"PARLOUR.CTL"});
        std::filesystem::remove(dir_.PathOf("PARLOUR.CTL"));
    }
}

TEST_F(Doorcfg, EscInAYesNoEditorLeavesTheSetting) {
    std::vector<std::string> lines = SampleLines();
    lines.insert(lines.begin() + 5, "Fossil");
    dir_.WriteFile("PARLOUR.CTL", DosLines(lines));
    Start();
    ASSERT_TRUE(SeeAt(56, 8, "YES"));
    Send("8\r");
    ASSERT_TRUE(See("Do you use a FOSSIL"));
    Send(kEsc);
    ASSERT_TRUE(See("Do you want to save"));
    Send("y");
    ASSERT_TRUE(See("EXAMPLE FOR TESTING at LOCAL"));
    Send("\r");
    EXPECT_EQ(ExitCode(), 0);
    ExpectFile(File(), lines);
}

TEST_F(Doorcfg, WithoutAControlFileNameOnlyTheUsageScreen) {
    for (std::vector<std::string> args : {std::vector<std::string>{}, {"PARLOUR.Ctl"}, {"PARLOUR"}}) {
        SCOPED_TRACE(args.empty() ? "no argument" : args[0]);
        Start(args);
        ASSERT_TRUE(See("Zenkor Class Software Setup Prorgram"));
        ASSERT_TRUE(See("USE:  DOORCFG <filename.CTL> <-NAME OF DOOR EXE with CTL ext."));
        EXPECT_GE(Bells(), 1u);
        Send(Click(1, 1));
        EXPECT_EQ(ExitCode(), 0);
        EXPECT_EQ(dir_.List(), std::vector<std::string>{});
        ExpectTerminalPutBack(run_->Bytes(support::Side::kConsole));
    }
}

// Files that are not what they should be are read as far as they go and
// written back in the usual form.
TEST_F(Doorcfg, BinaryFilesAndHugeLinesAreReadWithoutHarm) {
    std::string binary;
    for (int i = 0; i < 20000; ++i) binary += static_cast<char>((i * 131 + 7) % 256);
    const std::string hugeLine = "Sysopfirst " + std::string(100 * 1024, 'n') + "\r\nSYSSEC 7\r\n";
    for (const std::string& content : {binary, hugeLine}) {
        dir_.WriteFile("PARLOUR.CTL", content);
        Start();
        ASSERT_TRUE(See("DISPLAY SELECTIONS AND EDIT MENU!"));
        Send(kEsc);
        ASSERT_TRUE(See("Do you want to save"));
        Send("y");
        ASSERT_TRUE(See("EXAMPLE FOR TESTING at LOCAL"));
        Send("\r");
        EXPECT_EQ(ExitCode(), 0);
        const std::optional<std::string> written = File();
        ASSERT_TRUE(written);
        EXPECT_TRUE(written->ends_with("\r\n"));
        EXPECT_EQ(written->find('\x1a'), std::string::npos);
    }
    EXPECT_EQ(File()->substr(0, 20), "Sysopfirst " + std::string(9, 'n'));
    EXPECT_NE(File()->find("\r\nSYSSEC 7\r\n"), std::string::npos);
}

TEST_F(Doorcfg, AFailedSaveIsReportedAndLeavesTheOldFile) {
    dir_.WriteFile("PARLOUR.CTL", DosLines(SampleLines()));
    // The file-size limit makes every write fail, as a full disk would.
    StartThroughShell("ulimit -f 0; trap '' XFSZ", "PARLOUR.CTL");
    ASSERT_TRUE(See("DISPLAY SELECTIONS AND EDIT MENU!"));
    Send("1\r");
    ASSERT_TRUE(See("Enter the sysop's first name!"));
    Send("\x7f\x7f\x7f\x7f\x7f\x7fVera\r");
    ASSERT_TRUE(See("Vera"));
    Send(kEsc);
    ASSERT_TRUE(See("Do you want to save"));
    Send("y");
    ASSERT_TRUE(See("The control file could not be saved:"));
    EXPECT_TRUE(run_->Find(support::Side::kConsole, "The file on disk is as it was before."));
    // The system's reason, and the choice: again, another name, or leave.
    EXPECT_TRUE(run_->Find(support::Side::kConsole, "File too large"));
    ASSERT_TRUE(See("Try to save it again?"));
    Send(kEsc);
    ASSERT_TRUE(See("EXAMPLE FOR TESTING at LOCAL"));
    Send("\r");
    EXPECT_EQ(ExitCode(), 1);
    ExpectFile(File(), SampleLines());
    EXPECT_EQ(dir_.List(), std::vector<std::string>{"PARLOUR.CTL"});
}

// A save that fails keeps the settings: tried again once the directory is
// there, or saved under another name.
TEST_F(Doorcfg, AFailedSaveIsTriedAgainOrSavedElsewhere) {
    const std::vector<Step> toFailure = {
        {"Enter the sysop's first name!", "Norvel\r"},
        {"Enter the sysop's Last name !", "Quillan\r"},
        {"Sysop Security Level?", "100\r"},
        {"Type the BBS Name!", kEsc},
        {"Do you want to save", "y"},
    };
    for (const char* way : {"again", "elsewhere"}) {
        SCOPED_TRACE(way);
        std::filesystem::remove_all(dir_.PathOf("SUB"));
        Start({"SUB/PARLOUR.CTL"});  // a directory that is not there yet
        ASSERT_TRUE(SeeAt(28, 2, "CREATING SUB/PARLOUR.CTL"));
        ASSERT_TRUE(Play(toFailure));
        ASSERT_TRUE(See("The control file could not be saved:"));
        EXPECT_TRUE(SeeAt(37, 7, "SUB/PARLOUR.CTL"));
        EXPECT_TRUE(SeeAt(37, 8, "No such file or directory"));
        ASSERT_TRUE(See("Try to save it again?"));
        if (std::string(way) == "again") {
            ASSERT_TRUE(std::filesystem::create_directory(dir_.PathOf("SUB")));
            Send("y");
        } else {
            Send("n");
            ASSERT_TRUE(See("Save the settings under which name?"));
            ASSERT_TRUE(SeeAt(8, 11, "SUB/PARLOUR.CTL"));
            Send(std::string(15, '\x7f') + "OTHER.CTL\r");
        }
        ASSERT_TRUE(See("EXAMPLE FOR TESTING at LOCAL"));
        Send("\r");
        EXPECT_EQ(ExitCode(), 0);
        ExpectFile(File(std::string(way) == "again" ? "SUB/PARLOUR.CTL" : "OTHER.CTL"),
                   {"Sysopfirst Norvel", "SysopLast Quillan", "BBSName  BBS", ";MONO", "BBSTYPE UNKNOWN",
                    "SYSSEC 100", "LOCKBAUD ", ";port1", ";port2", ";port3", ";port4", ";MAXTIME",
                    "Status OFF", ";Statfore", ";Statback", ";Color1"});
    }
}

TEST_F(Doorcfg, ASignalEndsItWithTheTerminalPutBackAndNothingWritten) {
    dir_.WriteFile("PARLOUR.CTL", DosLines(SampleLines()));
    for (int sig : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(sig);
        Start();
        ASSERT_TRUE(See("DISPLAY SELECTIONS AND EDIT MENU!"));
        Send("3\r");
        ASSERT_TRUE(See("Type the BBS Name!"));
        Send("x");
        run_->Terminate(sig);
        EXPECT_EQ(ExitCode(), 0);
        ExpectTerminalPutBack(run_->Bytes(support::Side::kConsole));
        ExpectFile(File(), SampleLines());
    }
}

// Without a terminal there is nobody to ask: a message and exit code 1, no file.
TEST_F(Doorcfg, WithoutATerminalItSaysSoAndEnds) {
    const std::string command =
        "cd " + dir_.Path() + " && " + DOORCFG_BIN + " PARLOUR.CTL </dev/null >OUT 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_NE(File("OUT").value_or("").find("runs on a terminal"), std::string::npos);
    EXPECT_EQ(dir_.List(), std::vector<std::string>{"OUT"});
}

}  // namespace
}  // namespace setup_test
