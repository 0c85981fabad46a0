// A BBS that hands the door its caller through DOOR32.SYS: the test plays
// the BBS, passing a connected TCP socket (comm type 2) or a serial line
// (comm type 1) as an inherited descriptor, and the caller's telnet client;
// or, with FOSSIL, running the door with the caller on its standard input
// and output, whatever handle the file names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/chat_node.h"
#include "tests/support/door_dir.h"
#include "tests/support/door_process.h"
#include "tests/support/room_screen.h"
#include "tests/support/telnet_decoder.h"

namespace {

using namespace support;

std::string Door32Sys(int comm, int handle, int node, std::string_view end = "\r\n") {
    const std::vector<std::string> lines = {std::to_string(comm),
                                            std::to_string(handle),
                                            "115200",
                                            "Harbour BBS 1.0",
                                            "17",
                                            "Ann Smith",
                                            "Nightowl",
                                            "50",
                                            "60",
                                            "1",
                                            std::to_string(node)};
    std::string text;
    for (const std::string& line : lines) text += line + std::string(end);
    return text;
}

class Door32 : public testing::Test {
protected:
    // Starts the door on node 1 with its DOOR32.SYS and the caller on the given link.
    void Start(CallerLink link, int comm) {
        std::vector<std::string> control = ControlLines(chat_.PathWithSlash());
        for (std::string& line : control)
            if (line.rfind("BBSTYPE", 0) == 0) line = "BBSTYPE DOOR32";
        WriteControlFile(dir_, control);
        WriteDisplayFiles(dir_);
        // A 0xFF in the title page: a telnet line must carry it doubled.
        dir_.WriteFile("PAGE.ANS", "\x1b[2J\x1b[HTITLE\xffPAGE\r\nPress ENTER to chat");
        DoorOptions options;
        options.caller = link;
        options.caller_handle = 7;
        dir_.WriteFile("DROP/DOOR32.SYS", Door32Sys(comm, options.caller_handle, 1));
        options.work_dir = dir_.Path();
        options.args = {"/N1", "/P" + dir_.PathOf("DROP")};
        door_ = std::make_unique<DoorProcess>(std::move(options));
    }

    bool EnterRoom(std::string_view enter) {
        if (!door_->WaitText(Side::kCaller, "Press ENTER to chat")) return false;
        door_->SendCaller(enter);
        return door_->WaitText(Side::kCaller, "[NIGHTOWL]");
    }

    TempDir chat_ = MakeChatDir();
    TempDir dir_ = MakeDoorDir();
    std::unique_ptr<DoorProcess> door_;
};

TEST_F(Door32, TheDoorNegotiatesAndDoublesEveryFF) {
    Start(CallerLink::kSocketHandle, 2);
    ASSERT_TRUE(door_->WaitText(Side::kCaller, "Press ENTER to chat")) << door_->Dump();
    for (const std::string& asked :
         {TelnetCommand(kWill, kOptBinary), TelnetCommand(kDo, kOptBinary), TelnetCommand(kWill, kOptEcho),
          TelnetCommand(kWill, kOptSga), TelnetCommand(kDo, kOptSga)}) {
        const std::vector<std::string> seen = door_->TelnetCommands();
        EXPECT_NE(std::find(seen.begin(), seen.end(), asked), seen.end()) << Escaped(asked);
    }
    EXPECT_NE(door_->Bytes(Side::kCaller).find("TITLE\xff\xffPAGE"), std::string::npos)
        << Escaped(door_->Bytes(Side::kCaller));
    // The doubled byte is one character on the caller's screen: code page 437's 255.
    EXPECT_TRUE(door_->Find(Side::kCaller, "TITLE\u00a0PAGE")) << door_->Dump();
}

TEST_F(Door32, TelnetCommandsAreTakenOutOfTheCallersKeys) {
    Start(CallerLink::kSocketHandle, 2);
    ASSERT_TRUE(door_->WaitText(Side::kCaller, "Press ENTER to chat")) << door_->Dump();
    // A window-size report, accepted and ignored, then Enter as CR NUL.
    const std::string naws = TelnetCommand(kWill, kOptNaws) + std::string{kIac, kSb, kOptNaws, 0, 80, 0, 25} +
                             std::string{kIac, kSe};
    door_->SendCaller(naws);
    ASSERT_TRUE(EnterRoom(std::string("\r\0", 2))) << door_->Dump();
    // Keys with commands between them (a no-op, an option, a subnegotiation
    // split across two sends) and an Enter as CR LF.
    const size_t mark = door_->Mark(Side::kCaller);
    door_->SendCaller(std::string("ab") + kIac + '\xf1' + "c" + TelnetCommand(kDo, kOptSga) + "d" + kIac +
                      kSb + kOptNaws + std::string{0, 100});
    door_->SendCaller(std::string{0, 30} + kIac + kSe + "e\r\nf");
    ASSERT_TRUE(door_->WaitFor([&](const Terminal& caller, const Terminal&) {
        return CharsInWindow(caller.bytes.substr(mark), 1, 2).find('f') != std::string::npos;
    })) << door_->Dump();
    EXPECT_EQ(CharsInWindow(door_->BytesSince(Side::kCaller, mark), 1, 2), "abcdef");
    const std::vector<std::string> seen = door_->TelnetCommands();
    EXPECT_NE(std::find(seen.begin(), seen.end(), TelnetCommand(kDo, kOptNaws)), seen.end());
    // One Enter for the CR LF: the second line starts with the f.
    EXPECT_TRUE(door_->Find(Side::kCaller, "abcde")) << door_->Dump();
    EXPECT_FALSE(door_->Find(Side::kCaller, "abcdef")) << door_->Dump();
}

TEST_F(Door32, ClosingTheSocketIsAHangUp) {
    Start(CallerLink::kSocketHandle, 2);
    ASSERT_TRUE(EnterRoom("\r")) << door_->Dump();
    ASSERT_TRUE(chat_.Exists("ONNOW1.DAT"));
    door_->HangUp();
    auto status = door_->WaitExit();
    ASSERT_TRUE(status) << door_->Dump();
    EXPECT_EQ(status->code, 0);
    EXPECT_FALSE(chat_.Exists("ONNOW1.DAT"));
    EXPECT_TRUE(door_->WaitText(Side::kConsole, "Carrier Dropped, returning to BBS.")) << door_->Dump();
}

TEST_F(Door32, ASerialHandleCarriesTheCaller) {
    Start(CallerLink::kDeviceHandle, 1);
    ASSERT_TRUE(EnterRoom("\r")) << door_->Dump();
    const size_t mark = door_->Mark(Side::kCaller);
    door_->SendCaller("hello");
    ASSERT_TRUE(door_->WaitFor([&](const Terminal& caller, const Terminal&) {
        return CharsInWindow(caller.bytes.substr(mark), 1, 2) == "hello";
    })) << door_->Dump();
    // No telnet on a serial line: no option requests, the 0xFF goes out once.
    EXPECT_EQ(door_->Bytes(Side::kCaller).find(TelnetCommand(kWill, kOptBinary)), std::string::npos);
    EXPECT_NE(door_->Bytes(Side::kCaller).find("TITLE\xffPAGE"), std::string::npos);
    door_->HangUp();
    auto status = door_->WaitExit();
    ASSERT_TRUE(status) << door_->Dump();
    EXPECT_FALSE(chat_.Exists("ONNOW1.DAT"));
}

// A BBS that runs its native doors on a pseudo-terminal or a socket as
// standard input and output, and writes DOOR32.SYS as it does for any door.
struct StdioCase {
    const char* name;
    CallerLink link;
    int comm;
    int handle;
};

void PrintTo(const StdioCase& c, std::ostream* out) { *out << c.name; }

class Door32OnStdio : public testing::TestWithParam<StdioCase> {
protected:
    TempDir chat_ = MakeChatDir();
    TempDir dir_ = MakeDoorDir();
};

TEST_P(Door32OnStdio, FossilTakesTheCallerOnStandardIoAndTheCallerFromTheFile) {
    const StdioCase& c = GetParam();
    std::vector<std::string> control = ControlLines(chat_.PathWithSlash());
    for (std::string& line : control)
        if (line.rfind("BBSTYPE", 0) == 0) line = "BBSTYPE DOOR32";
    control.push_back("FOSSIL");
    WriteControlFile(dir_, control);
    WriteDisplayFiles(dir_);
    dir_.WriteFile("DROP/DOOR32.SYS", Door32Sys(c.comm, c.handle, 3, "\n"));
    DoorOptions options;
    options.caller = c.link;
    options.work_dir = dir_.Path();
    options.args = {"/N1", "/P" + dir_.PathOf("DROP")};
    DoorProcess door(std::move(options));

    ASSERT_TRUE(door.WaitText(Side::kCaller, "Press ENTER to chat")) << door.Dump();
    door.SendCaller("\r");
    ASSERT_TRUE(door.WaitText(Side::kCaller, "[NIGHTOWL]")) << door.Dump();
    // Node, name and level from the file: node 3, not the /N1 of the command line.
    ASSERT_TRUE(door.WaitFor([&](const Terminal&, const Terminal&) { return chat_.Exists("ONNOW3.DAT"); }))
        << door.Dump();
    EXPECT_EQ(Escaped(chat_.ReadFile("ONNOW3.DAT").value_or("")), Escaped("NIGHTOWL on node 3\r\n50\r\n"));
    const size_t mark = door.Mark(Side::kCaller);
    door.SendCaller("hello");
    ASSERT_TRUE(door.WaitFor([&](const Terminal& caller, const Terminal&) {
        return CharsInWindow(caller.bytes.substr(mark), 1, 2) == "hello";
    })) << door.Dump();
    // No telnet on standard input and output: the BBS speaks it, not the door.
    EXPECT_EQ(door.Bytes(Side::kCaller).find(TelnetCommand(kWill, kOptBinary)), std::string::npos);
    // The sysop's status line has the caller's time from line 9.
    EXPECT_TRUE(door.WaitFor([](const Terminal&, const Terminal& console) {
        const std::string status = console.screen.RowText(25);
        return status.rfind("NIGHTOWL", 0) == 0 &&
               (status.find(" 60:00") != std::string::npos || status.find(" 59:") != std::string::npos);
    })) << door.Dump();

    door.HangUp();
    std::optional<ExitStatus> status = door.WaitExit();
    ASSERT_TRUE(status) << door.Dump();
    EXPECT_EQ(*status, (ExitStatus{0, 0}));
    EXPECT_FALSE(chat_.Exists("ONNOW3.DAT"));
}

INSTANTIATE_TEST_SUITE_P(Handles, Door32OnStdio,
                         testing::Values(StdioCase{"PtyHandleMinusOne", CallerLink::kStdioTerminal, 2, -1},
                                         StdioCase{"PtyHandleOne", CallerLink::kStdioTerminal, 2, 1},
                                         StdioCase{"PtySerialCommType", CallerLink::kStdioTerminal, 1, 0},
                                         StdioCase{"SocketOnStdioHandleZero", CallerLink::kStdio, 2, 0}),
                         [](const auto& param) { return std::string(param.param.name); });

// Comm type 0 is the sysop at the board's own console: a local session on
// the door's standard input and output, nothing for a caller.
TEST(Door32OnStdioLocal, CommTypeZeroIsALocalSession) {
    TempDir chat = MakeChatDir();
    TempDir dir = MakeDoorDir();
    std::vector<std::string> control = ControlLines(chat.PathWithSlash());
    for (std::string& line : control)
        if (line.rfind("BBSTYPE", 0) == 0) line = "BBSTYPE DOOR32";
    control.push_back("FOSSIL");
    WriteControlFile(dir, control);
    WriteDisplayFiles(dir);
    dir.WriteFile("DROP/DOOR32.SYS", Door32Sys(0, -1, 1));
    DoorOptions options;
    options.caller = CallerLink::kNone;
    options.work_dir = dir.Path();
    options.args = {"/N1", "/P" + dir.PathOf("DROP")};
    DoorProcess door(std::move(options));
    ASSERT_TRUE(door.WaitText(Side::kConsole, "Press ENTER to chat")) << door.Dump();
    door.SendConsole("\r");
    ASSERT_TRUE(door.WaitText(Side::kConsole, "[NIGHTOWL]")) << door.Dump();
    EXPECT_EQ(door.RipQueries(), 0);
    door.SendConsole("/x\r");
    ASSERT_TRUE(door.WaitText(Side::kConsole, "GOODBYE PAGE")) << door.Dump();
    door.SendConsole("\r");
    std::optional<ExitStatus> status = door.WaitExit();
    ASSERT_TRUE(status) << door.Dump();
    EXPECT_EQ(*status, (ExitStatus{0, 0}));
}

}  // namespace
