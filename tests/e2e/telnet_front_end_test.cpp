// The telnet front end as someone trying the door meets it: parlour-telnet
// on a loopback port with a copy of the sample door directory, and telnet
// clients calling in, each seen through its own terminal screen.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/door_dir.h"
#include "tests/support/door_process.h"
#include "tests/support/telnet_front_end.h"
#include "tests/support/telnet_caller.h"
#include "tests/support/tmux_client.h"

namespace {

using namespace support;
namespace fs = std::filesystem;

class TelnetFrontEnd : public testing::Test {
protected:
    void SetUp() override {
        // The sample door directory, its chat directory this test's own.
        CopySampleDoorDir(doorDir_, chat_);

        DoorOptions options;
        options.program = PARLOUR_TELNET_BIN;
        options.caller = CallerLink::kNone;
        options.work_dir = workDir_;
        // Paths as a person types them, relative to where they are, when the test says so.
        auto path = [this](const std::string& p) {
            return workDir_.empty() ? p : fs::relative(p, workDir_).string();
        };
        options.args = {"-p", "0", "-d", path(doorDir_.Path()), "-x", path(door_), "-D", path(drops_.Path())};
        options.args.insert(options.args.end(), extraArgs_.begin(), extraArgs_.end());
        frontEnd_ = std::make_unique<DoorProcess>(std::move(options));
        port_ = FrontEndPort(*frontEnd_);
        ASSERT_GT(port_, 0) << frontEnd_->Dump();
    }

    // Calls in, gives the name and steps inside; the caller, or a failure.
    TelnetCaller& Call(const std::string& name) {
        callers_.push_back(std::make_unique<TelnetCaller>(port_));
        TelnetCaller& c = *callers_.back();
        StepInside(c, name);
        return c;
    }

    std::string Upper(std::string text) {
        for (char& ch : text)
            if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
        return text;
    }

    // The door's command line for each node, as the system shows it.
    std::map<int, std::string> DoorCommandLines() const {
        std::map<int, std::string> lines;
        const std::string pid = std::to_string(frontEnd_->Pid());
        std::ifstream children("/proc/" + pid + "/task/" + pid + "/children");
        for (int child; children >> child;) {
            std::ifstream in("/proc/" + std::to_string(child) + "/cmdline", std::ios::binary);
            std::string line((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            for (char& c : line)
                if (c == '\0') c = ' ';
            std::smatch m;
            if (std::regex_search(line, m, std::regex(" /N([0-9]+) "))) lines[std::stoi(m[1])] = line;
        }
        return lines;
    }

    std::vector<std::string> extraArgs_;  // the front end's options beyond the directories
    std::string door_ = PARLOUR_BIN;      // the door program
    std::string workDir_;                 // where the front end starts; set: the paths are relative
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

// The front end started elsewhere, with every path relative to there, as the
// run-telnet script starts it: the door still starts in the door directory.
class TelnetFrontEndRelativePaths : public TelnetFrontEnd {
protected:
    TelnetFrontEndRelativePaths() { workDir_ = fs::path(drops_.Path()).parent_path().string(); }
};

TEST_F(TelnetFrontEndRelativePaths, TheDoorStartsInTheDoorDirectory) {
    TelnetCaller& ann = Call("Ann");
    EXPECT_TRUE(ann.WaitText("[ANN]")) << ann.Dump() << frontEnd_->Dump();
}

// A door program that cannot be run: the sysop reads why on the console,
// and the caller is told instead of being cut off.
class TelnetFrontEndBrokenDoor : public TelnetFrontEnd {
protected:
    TelnetFrontEndBrokenDoor() {
        doorDir_.WriteFile("broken-door", "#!/nonexistent/interpreter\n");
        fs::permissions(doorDir_.PathOf("broken-door"), fs::perms::owner_all);
        door_ = doorDir_.PathOf("broken-door");
    }
};

TEST_F(TelnetFrontEndBrokenDoor, TheSysopAndTheCallerAreToldTheDoorCannotStart) {
    TelnetCaller caller(port_);
    ASSERT_TRUE(caller.WaitText("What is your name?")) << caller.Dump();
    caller.Send("Ann\r\n");
    EXPECT_TRUE(caller.WaitText("the door cannot be started right now")) << caller.Dump();
    EXPECT_TRUE(caller.WaitClosed()) << caller.Dump();
    EXPECT_TRUE(frontEnd_->WaitBytes(Side::kConsole, "node 1: cannot start the door " + door_ + ": "))
        << frontEnd_->Dump();
    EXPECT_TRUE(frontEnd_->WaitBytes(Side::kConsole, "node 1: the door could not be started (exit code 127)"))
        << frontEnd_->Dump();
    EXPECT_FALSE(fs::exists(drops_.PathOf("node1")));
}

// Few slots and a short logon, so that a lock-out shows within seconds.
class TelnetFrontEndFewSlots : public TelnetFrontEnd {
protected:
    TelnetFrontEndFewSlots() { extraArgs_ = {"--slots", "2", "--logon-time", "4"}; }
};

// Connections that keep sending keys that end no line hold their slots only
// for the logon time; one beyond the slots is told why it is refused.
TEST_F(TelnetFrontEndFewSlots, TricklingConnectionsCannotLockTheFrontEndOut) {
    std::vector<std::unique_ptr<TelnetCaller>> tricklers;
    for (int i = 0; i < 2; ++i) {
        tricklers.push_back(std::make_unique<TelnetCaller>(port_));
        ASSERT_TRUE(tricklers.back()->WaitText("What is your name?")) << tricklers.back()->Dump();
    }
    std::atomic<bool> stop{false};
    std::thread trickle([&] {
        while (!stop) {
            for (auto& t : tricklers) t->Send("\x01");  // a key the name line ignores
            std::this_thread::sleep_for(milliseconds(250));
        }
    });

    TelnetCaller refused(port_);
    EXPECT_TRUE(refused.WaitText("the front end is full")) << refused.Dump();
    EXPECT_TRUE(refused.WaitClosed()) << refused.Dump();
    EXPECT_TRUE(frontEnd_->WaitBytes(Side::kConsole, "every slot is busy (2)")) << frontEnd_->Dump();

    for (auto& t : tricklers) {
        EXPECT_TRUE(t->WaitText("No name in time")) << t->Dump();
        EXPECT_TRUE(t->WaitClosed()) << t->Dump();
    }
    TelnetCaller& ed = Call("Ed");
    EXPECT_TRUE(ed.WaitText("[ED]")) << ed.Dump() << frontEnd_->Dump();
    stop = true;
    trickle.join();
}

// A real telnet client that passes on a UTF-8 locale (inetutils telnet
// exports LANG when its .telnetrc says so) gets the door with /U; one that
// tells nothing of its characters gets code page 437, the default.
TEST_F(TelnetFrontEnd, AClientThatSaysUtf8GetsTheDoorWithU) {
    if (!HaveTmuxAndTelnet()) GTEST_SKIP() << "tmux and telnet are needed (scripts/run-tests installs them)";
    TempDir home = MakeDoorDir();
    home.WriteFile(".telnetrc", "DEFAULT environ export LANG\n");
    const std::string call = "telnet 127.0.0.1 " + std::to_string(port_);
    TmuxClient uma(call, {{"HOME", home.Path()}, {"LANG", "C.UTF-8"}});
    ASSERT_TRUE(uma.WaitText("What is your name?")) << uma.Dump();
    uma.Type("Uma");
    uma.Enter();
    ASSERT_TRUE(uma.WaitText("Press ENTER to step inside")) << uma.Dump();
    EXPECT_TRUE(frontEnd_->WaitBytes(Side::kConsole, "node 1: Uma, UTF-8 (")) << frontEnd_->Dump();

    TempDir plainHome = MakeDoorDir();
    TmuxClient cal(call, {{"HOME", plainHome.Path()}, {"LANG", "C.UTF-8"}});
    ASSERT_TRUE(cal.WaitText("What is your name?")) << cal.Dump();
    cal.Type("Cal");
    cal.Enter();
    ASSERT_TRUE(cal.WaitText("Press ENTER to step inside")) << cal.Dump();
    EXPECT_TRUE(frontEnd_->WaitBytes(Side::kConsole, "node 2: Cal, code page 437 (")) << frontEnd_->Dump();

    const std::map<int, std::string> lines = DoorCommandLines();
    ASSERT_EQ(lines.size(), 2u) << frontEnd_->Dump();
    EXPECT_NE(lines.at(1).find(" /U"), std::string::npos) << lines.at(1);
    EXPECT_EQ(lines.at(2).find(" /U"), std::string::npos) << lines.at(2);
}

}  // namespace
