// The two programs meet only through the control file: what the sysop
// answers in doorcfg is what the door runs with.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "tests/setup/doorcfg_run.h"
#include "tests/support/chat_node.h"
#include "tests/support/door_dir.h"

namespace setup_test {
namespace {

using support::Side;
using support::Terminal;

class DoorcfgAndDoor : public DoorcfgRun {
protected:
    support::TempDir chat_ = support::MakeChatDir();
};

TEST_F(DoorcfgAndDoor, TheDoorRunsWithWhatTheSysopEntered) {
    Start();
    ASSERT_TRUE(Play({
        {"Enter the sysop's first name!", "Norma\r"},
        {"Enter the sysop's Last name !", "Vance\r"},
        {"Sysop Security Level?", "200\r"},
        {"Type the BBS Name!", "Test Harbour\r"},
        {"Is this system running", "y"},
        {"Bulletin pause code here! SPACE=NONE", " \r"},
        {"[ Choose what type of BBS drop file your system uses! ]", "1\r"},
        {"Set color detect for 1. Tells", "n"},
        {"COMPORT 0 for DROP File", "0\r"},
        {"Do you use a FOSSIL", "n"},
        {"Are you using a locked port?", "n"},
        {"Do you use the default", "y"},
        {"Max time in door, \"0\" if in drop file.", "0\r"},
        {"Would you like the status bar", "y"},
        {"Status Forground Color?", "14\r"},
        {"Status BackGround Color?", "4\r"},
        // The Linux chat directory, as a sysop types it: without a drive.
        {"RAM DRIVE REQUIRED FOR CHAT TO WORK!", chat_.PathWithSlash() + "\r"},
        {"Do you want to save", "y"},
        {"EXAMPLE FOR TESTING at LOCAL", "\r"},
    }));
    ASSERT_EQ(ExitCode(), 0);

    support::WriteDisplayFiles(dir_);
    dir_.WriteFile("DROP/DOOR.SYS", support::DoorSys({}));
    support::DoorOptions options;
    options.work_dir = dir_.Path();
    options.args = {"/N1", "/P" + dir_.PathOf("DROP")};
    support::DoorProcess door(options);
    ASSERT_TRUE(door.WaitText(Side::kCaller, "Press ENTER to chat")) << door.Dump();
    door.SendCaller("\r");
    ASSERT_TRUE(door.WaitText(Side::kCaller, "[ALICE]")) << door.Dump();
    // EXTRA: the room files are in the chat directory typed in doorcfg.
    EXPECT_TRUE(door.WaitFor([&](const Terminal&, const Terminal&) { return chat_.Exists("ONNOW1.DAT"); }))
        << door.Dump();
    // Status ON in yellow on red: the sysop's status line on row 25.
    ASSERT_TRUE(door.WaitFor([&](const Terminal&, const Terminal& console) {
        return console.screen.RowText(25).rfind("ALICE SMITH", 0) == 0;
    })) << door.Dump();
    EXPECT_EQ(support::MeantForeground(door.Cell(Side::kConsole, 2, 25)), 14);
    EXPECT_EQ(door.Cell(Side::kConsole, 2, 25).bg, 4);
    // The names on the goodbye page, the board's with the BBS word doorcfg added.
    door.SendCaller("/X\r");
    ASSERT_TRUE(door.WaitText(Side::kCaller, "GOODBYE PAGE")) << door.Dump();
    ASSERT_TRUE(door.WaitText(Side::kCaller, "Test Harbour BBS.")) << door.Dump();
    EXPECT_EQ(door.Find(Side::kCaller, "Norma Vance,")->col, 44);
    EXPECT_EQ(door.Find(Side::kCaller, "Test Harbour BBS.")->col, 21);
    door.SendCaller("\r");
    ASSERT_TRUE(door.WaitExit()) << door.Dump();
    EXPECT_FALSE(chat_.Exists("ONNOW1.DAT"));
}

// The shipped sample, opened and saved without a change, keeps every byte
// (its comments and its BBSTYPE DOOR32 included), and the door runs with
// the file doorcfg saved: the same sample with its own chat directory.
TEST_F(DoorcfgAndDoor, TheShippedSampleSavedUnchangedIsTheSameFileAndRuns) {
    std::ifstream in(std::string(PARLOUR_SOURCE_DIR) + "/sample/PARLOUR.CTL", std::ios::binary);
    const std::optional<std::string> sample = std::string(std::istreambuf_iterator<char>(in), {});
    ASSERT_FALSE(sample->empty());
    std::string ours = *sample;
    const std::string shipped = "EXTRA /dev/shm/parlour/";
    ASSERT_NE(ours.find(shipped), std::string::npos);
    ours.replace(ours.find(shipped), shipped.size(), "EXTRA " + chat_.PathWithSlash());
    for (const std::string& bytes : {*sample, ours}) {
        dir_.WriteFile("PARLOUR.CTL", bytes);
        Start();
        ASSERT_TRUE(Play({{"DISPLAY SELECTIONS AND EDIT MENU!", kEsc},
                          {"Do you want to save", "y"},
                          {"EXAMPLE FOR TESTING at LOCAL", "\r"}}));
        ASSERT_EQ(ExitCode(), 0);
        EXPECT_EQ(support::Escaped(File().value_or("")), support::Escaped(bytes));
    }

    support::WriteDisplayFiles(dir_);
    dir_.WriteFile("DROP/DOOR32.SYS", support::DosLines({"1", "7", "115200", "Harbour BBS 1.0", "17",
                                                         "Ann Smith", "Nightowl", "50", "60", "1", "1"}));
    support::DoorOptions options;
    options.work_dir = dir_.Path();
    options.caller = support::CallerLink::kDeviceHandle;
    options.caller_handle = 7;
    options.args = {"/N1", "/P" + dir_.PathOf("DROP")};
    support::DoorProcess door(options);
    ASSERT_TRUE(door.WaitText(Side::kCaller, "Press ENTER to chat")) << door.Dump();
    door.SendCaller("\r");
    ASSERT_TRUE(door.WaitText(Side::kCaller, "[NIGHTOWL]")) << door.Dump();
    EXPECT_TRUE(door.WaitFor([&](const Terminal&, const Terminal&) { return chat_.Exists("ONNOW1.DAT"); }))
        << door.Dump();
    door.SendCaller("/X\r");
    ASSERT_TRUE(door.WaitText(Side::kCaller, "GOODBYE PAGE")) << door.Dump();
    door.SendCaller("\r");
    ASSERT_TRUE(door.WaitExit()) << door.Dump();
}

}  // namespace
}  // namespace setup_test
