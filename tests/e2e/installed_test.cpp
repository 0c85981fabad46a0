// The door as installed: `cmake --install` into a prefix, or the Debian
// package unpacked, named by PARLOUR_INSTALLED_PREFIXES (prefixes separated
// by ":"; scripts/run-tests sets it). The installed front end, left to its
// defaults, starts the installed door on the installed sample directory,
// whose chat directory is /dev/shm/parlour/; a telnet caller steps inside.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/door_dir.h"
#include "tests/support/door_process.h"
#include "tests/support/sample_chat_dir.h"
#include "tests/support/telnet_caller.h"

namespace {

using namespace support;

std::vector<std::string> Prefixes() {
    const char* list = std::getenv("PARLOUR_INSTALLED_PREFIXES");
    std::vector<std::string> out;
    std::stringstream in(list ? list : "");
    for (std::string p; std::getline(in, p, ':');)
        if (!p.empty()) out.push_back(p);
    return out;
}

TEST(Installed, TheInstalledFrontEndRunsTheDoorFromTheInstalledSample) {
    const std::vector<std::string> prefixes = Prefixes();
    if (prefixes.empty()) GTEST_SKIP() << "PARLOUR_INSTALLED_PREFIXES is not set";
    SampleChatDir sampleChat;
    ::mkdir(kSampleChatDir, 0777);
    for (const std::string& prefix : prefixes) {
        SCOPED_TRACE(prefix);
        for (const char* file :
             {"bin/parlour", "bin/parlour-telnet", "share/parlour/sample/PARLOUR.CTL",
              "share/parlour/sample/PAGE.ANS", "share/man/man1/parlour.1.gz", "bin/doorcfg",
              "share/man/man1/doorcfg.1.gz", "share/man/man1/parlour-telnet.1.gz",
              "share/doc/parlour/copyright", "lib/tmpfiles.d/parlour.conf"})
            EXPECT_TRUE(std::filesystem::exists(prefix + "/" + file)) << file;
        TempDir drops = MakeDoorDir();
        DoorOptions options;
        options.program = prefix + "/bin/parlour-telnet";
        options.caller = CallerLink::kNone;
        options.args = {"-p", "0", "-D", drops.Path()};
        DoorProcess frontEnd(std::move(options));
        ASSERT_TRUE(frontEnd.WaitBytes(Side::kConsole, "for telnet callers")) << frontEnd.Dump();
        const std::string log = frontEnd.Bytes(Side::kConsole);
        EXPECT_NE(log.find(prefix + "/bin/../share/parlour/sample"), std::string::npos) << log;
        std::smatch m;
        ASSERT_TRUE(std::regex_search(log, m, std::regex("127\\.0\\.0\\.1:([0-9]+)"))) << log;
        TelnetCaller caller(std::stoi(m[1]));
        ASSERT_TRUE(caller.WaitText("What is your name?")) << caller.Dump();
        caller.Send("Ivy\r");
        ASSERT_TRUE(caller.WaitText("Press ENTER to step inside")) << caller.Dump();
        caller.Send("\r");
        EXPECT_TRUE(caller.WaitText("[IVY]")) << caller.Dump();
        frontEnd.Terminate(SIGTERM);
        EXPECT_TRUE(frontEnd.WaitExit()) << frontEnd.Dump();
        EXPECT_TRUE(caller.WaitClosed());
    }
}

// The README's "cd .../share/parlour/sample && parlour /L": the installed
// door, in the installed sample directory, with a local logon at the console.
TEST(Installed, TheInstalledDoorRunsLocallyInTheInstalledSample) {
    const std::vector<std::string> prefixes = Prefixes();
    if (prefixes.empty()) GTEST_SKIP() << "PARLOUR_INSTALLED_PREFIXES is not set";
    SampleChatDir sampleChat;
    ::mkdir(kSampleChatDir, 0777);
    for (const std::string& prefix : prefixes) {
        SCOPED_TRACE(prefix);
        DoorOptions options;
        options.program = prefix + "/bin/parlour";
        options.args = {"/L"};
        options.work_dir = prefix + "/share/parlour/sample";
        options.caller = CallerLink::kNone;
        DoorProcess door(std::move(options));
        ASSERT_TRUE(door.WaitText(Side::kConsole, "Local Mode Logon")) << door.Dump();
        ASSERT_TRUE(door.WaitText(Side::kConsole, "Please enter your name below")) << door.Dump();
        door.SendConsole("Ivy Local\r");
        ASSERT_TRUE(door.WaitText(Side::kConsole, "Press ENTER to step inside")) << door.Dump();
        door.SendConsole("\r");
        EXPECT_TRUE(door.WaitText(Side::kConsole, "[IVY]")) << door.Dump();
        door.Terminate(SIGTERM);
        auto status = door.WaitExit();
        ASSERT_TRUE(status) << door.Dump();
        EXPECT_EQ(status->code, 0);
    }
}

}  // namespace
