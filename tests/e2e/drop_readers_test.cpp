// Drop files as boards write them, read by the real door: what the reader
// took shows in the room (the level in the presence file) and in how the
// door runs (a local session never touches the port).
#include <gtest/gtest.h>

#include "tests/support/chat_node.h"

using namespace support;

namespace {

class DropReaders : public testing::Test {
protected:
    // A door directory with the usual control file for the board type, the
    // display files and the drop file, and the door started on node 1.
    std::unique_ptr<DoorProcess> Start(const std::string& type, const std::string& dropName,
                                       const std::vector<std::string>& dropLines,
                                       const std::vector<std::string>& extraControl = {}) {
        std::vector<std::string> control = ControlLines(chat_.PathWithSlash());
        control.push_back("BBSTYPE " + type);
        control.insert(control.end(), extraControl.begin(), extraControl.end());
        WriteControlFile(door_, control);
        WriteDisplayFiles(door_);
        door_.WriteFile("DROP/" + dropName, DosLines(dropLines));
        DoorOptions options;
        options.work_dir = door_.Path();
        options.args = {"/N1", "/PDROP"};
        return std::make_unique<DoorProcess>(options);
    }

    TempDir chat_ = MakeChatDir();
    TempDir door_ = MakeDoorDir();
};

TEST_F(DropReaders, TribbsGivesTheCallersLevelFromLineFour) {
    auto door = Start("TRIBBS", "TRIBBS.SYS",
                      {"17",
                       "Alice Smith",
                       "SECRET",
                       "75",
                       "Y",
                       "Y",
                       "52",
                       "555-123-4567",
                       "Springfield, IL",
                       "10/22/68",
                       "1",
                       "1",
                       "38400",
                       "38400",
                       "Y",
                       "Y",
                       "Y",
                       "Y",
                       "Y",
                       "Y",
                       "Y"});
    ASSERT_TRUE(door->WaitText(Side::kCaller, "Press ENTER to chat")) << door->Dump();
    door->SendCaller("\r");
    ASSERT_TRUE(door->WaitFor([&](const Terminal&, const Terminal&) { return chat_.Exists("ONNOW1.DAT"); }))
        << door->Dump();
    EXPECT_EQ(Escaped(chat_.ReadFile("ONNOW1.DAT").value_or("")), Escaped("ALICE on node 1\r\n75\r\n"));
}

TEST_F(DropReaders, SpitfireRateZeroIsALocalSessionWhateverThePort) {
    auto door =
        Start("SPITFIRE", "SFDOORS.DAT",
              {"17", "Norma Vance", "SECRET", "NORMA", "0", "1", "52", "36300", "C:\\SF\\", "TRUE", "100"});
    ASSERT_TRUE(door->WaitText(Side::kConsole, "Press ENTER to chat")) << door->Dump();
    door->SendConsole("\r");
    ASSERT_TRUE(door->WaitText(Side::kConsole, "[NORMA]")) << door->Dump();
    EXPECT_EQ(Escaped(door->Bytes(Side::kCaller)), "");
    EXPECT_EQ(door->RipQueries(), 0);
}

// A board that writes the rate alone ("57600", no " BAUD,N,8,1"): the caller
// is remote, with the level of the file, not a local session at the
// sysop's level.
TEST_F(DropReaders, ADorinfoRateWithoutBaudIsARemoteCaller) {
    auto door = Start("RBBS", "DORINFO1.DEF",
                      {"HARBOUR BBS", "NORMA", "VANCE", "COM1", "57600", "0", "ALICE", "SMITH", "SPRINGFIELD",
                       "2", "30", "45", "-1"});
    ASSERT_TRUE(door->WaitText(Side::kCaller, "Press ENTER to chat")) << door->Dump();
    door->SendCaller("\r");
    ASSERT_TRUE(door->WaitFor([&](const Terminal&, const Terminal&) { return chat_.Exists("ONNOW1.DAT"); }))
        << door->Dump();
    EXPECT_EQ(Escaped(chat_.ReadFile("ONNOW1.DAT").value_or("")), Escaped("ALICE on node 1\r\n30\r\n"));
    EXPECT_GE(door->RipQueries(), 1);
}

// DOOR.SYS as boards write it today, 52 lines with the caller's handle on
// line 36: with USEALIAS the room knows the caller by it.
TEST_F(DropReaders, DoorSysWithUseAliasShowsTheHandle) {
    std::string text = DoorSys({});
    std::vector<std::string> lines;
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find("\r\n", at);
        lines.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    ASSERT_EQ(lines.size(), 52u);
    lines[35] = "Night Owl";
    auto door = Start("DOORSYS", "DOOR.SYS", lines, {"USEALIAS"});
    ASSERT_TRUE(door->WaitText(Side::kCaller, "Press ENTER to chat")) << door->Dump();
    door->SendCaller("\r");
    ASSERT_TRUE(door->WaitText(Side::kCaller, "[NIGHT]")) << door->Dump();
    ASSERT_TRUE(door->WaitFor([&](const Terminal&, const Terminal&) { return chat_.Exists("ONNOW1.DAT"); }))
        << door->Dump();
    EXPECT_EQ(Escaped(chat_.ReadFile("ONNOW1.DAT").value_or("")), Escaped("NIGHT on node 1\r\n50\r\n"));
}

}  // namespace
