// The telnet front end as someone trying the door meets it: parlour-telnet
// on a loopback port with a copy of the sample door directory, and telnet
// clients calling in, each seen through its own terminal screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/door_dir.h"
#include "tests/support/door_process.h"
#include "tests/support/telnet_caller.h"

namespace {

using namespace support;
namespace fs = std::filesystem;

class TelnetFrontEnd : public testing::Test {
protected:
    void SetUp() override {
        // The sample door directory, its chat directory this test's own.
        for (const auto& entry : fs::directory_iterator(fs::path(PARLOUR_SOURCE_DIR) / "sample"))
            fs::copy_file(entry.path(), fs::path(doorDir_.Path()) / entry.path().filename());
        std::ifstream in(doorDir_.PathOf("PARLOUR.CTL"), std::ios::binary);
        std::string control, line;
        while (std::getline(in, line))
            control += (line.rfind("EXTRA", 0) == 0 ? "EXTRA " + chat_.PathWithSlash() + "\r" : line) + "\n";
        in.close();
        doorDir_.WriteFile("PARLOUR.CTL", control);

        DoorOptions options;
        options.program = PARLOUR_TELNET_BIN;
        options.caller = CallerLink::kNone;
        options.args = {"-p", "0", "-d", doorDir_.Path(), "-x", PARLOUR_BIN, "-D", drops_.Path()};
        frontEnd_ = std::make_unique<DoorProcess>(std::move(options));
        ASSERT_TRUE(frontEnd_->WaitBytes(Side::kConsole, "for telnet callers")) << frontEnd_->Dump();
        std::smatch m;
        const std::string screen = frontEnd_->Bytes(Side::kConsole);
        ASSERT_TRUE(std::regex_search(screen, m, std::regex("127\\.0\\.0\\.1:([0-9]+)"))) << screen;
        port_ = std::stoi(m[1]);
    }

    // Calls in, gives the name and steps inside; the caller, or a failure.
    TelnetCaller& Call(const std::string& name) {
        callers_.push_back(std::make_unique<TelnetCaller>(port_));
        TelnetCaller& c = *callers_.back();
        EXPECT_TRUE(c.Connected());
        EXPECT_TRUE(c.WaitText("What is your name?")) << c.Dump();
        c.Send(name + "\r\n");
        EXPECT_TRUE(c.WaitText("Press ENTER to step inside")) << c.Dump();
        c.Send("\r");
        return c;
    }

    std::string Upper(std::string text) {
        for (char& ch : text)
            if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
        return text;
    }

    TempDir chat_ = MakeChatDir();
    TempDir doorDir_ = MakeDoorDir();
    TempDir drops_ = MakeDoorDir();
    std::unique_ptr<DoorProcess> frontEnd_;
    int port_ = 0;
    std::vector<std::unique_ptr<TelnetCaller>> callers_;
};

TEST_F(TelnetFrontEnd, TwoTelnetCallersChat) {
    TelnetCaller& ann = Call("Ann");
    ASSERT_TRUE(ann.WaitText("[ANN]")) << ann.Dump();
    TelnetCaller& bob = Call("Bob");
    ASSERT_TRUE(bob.WaitText("[BOB]")) << bob.Dump();
    ASSERT_TRUE(bob.WaitText("ANN on node 1")) << bob.Dump();
    ASSERT_TRUE(ann.WaitText("BOB on node 2")) << ann.Dump();
    EXPECT_TRUE(fs::exists(drops_.PathOf("node1/DOOR32.SYS")));

    ann.Send("hello bob");
    EXPECT_TRUE(bob.WaitText("hello bob")) << bob.Dump();
    bob.Send("hi ann");
    EXPECT_TRUE(ann.WaitText("hi ann")) << ann.Dump();

    // Ann leaves with /X: her door ends, her node and drop files are freed.
    ann.Send("\r/X\r");
    EXPECT_TRUE(ann.WaitText("Press any key to return to the board.")) << ann.Dump();
    ann.Send(" ");
    EXPECT_TRUE(ann.WaitClosed()) << ann.Dump();
    EXPECT_TRUE(frontEnd_->WaitBytes(Side::kConsole, "node 1: the door ended with exit code 0"))
        << frontEnd_->Dump();
    EXPECT_FALSE(fs::exists(drops_.PathOf("node1")));
    EXPECT_FALSE(chat_.Exists("ONNOW1.DAT"));
    EXPECT_TRUE(bob.WaitText("NO BODY HERE")) << bob.Dump();

    // The next caller takes the lowest free node again.
    TelnetCaller& cy = Call("Cy");
    EXPECT_TRUE(cy.WaitText("BOB on node 2")) << cy.Dump();
    EXPECT_TRUE(bob.WaitText("CY on node 1")) << bob.Dump();

    // Stopping the front end hangs every door up and leaves nothing behind.
    frontEnd_->Terminate(SIGTERM);
    auto status = frontEnd_->WaitExit();
    ASSERT_TRUE(status) << frontEnd_->Dump();
    EXPECT_EQ(status->code, 0);
    EXPECT_TRUE(bob.WaitClosed()) << bob.Dump();
    for (const std::string& name : chat_.List()) EXPECT_NE(name.rfind("ONNOW", 0), 0u) << name;
    EXPECT_TRUE(drops_.List().empty());
}

TEST_F(TelnetFrontEnd, AFifthCallerReachesTheDoorAndIsToldTheRoomIsFull) {
    for (const std::string name : {"Ann", "Bob", "Cy", "Di"}) {
        TelnetCaller& c = Call(name);
        ASSERT_TRUE(c.WaitText("[" + Upper(name) + "]")) << c.Dump();
    }
    TelnetCaller& ed = Call("Ed");
    EXPECT_TRUE(ed.WaitText("The parlour is full right now")) << ed.Dump();
    EXPECT_TRUE(frontEnd_->WaitBytes(Side::kConsole, "node 5: a caller")) << frontEnd_->Dump();
    ed.Send(" ");
    EXPECT_TRUE(ed.WaitClosed()) << ed.Dump();
    EXPECT_FALSE(chat_.Exists("ONNOW5.DAT"));
}

}  // namespace
