// The README's scripts as a new user meets them. The telnet trial: ./scripts/run-telnet
// itself, started from another directory, on a free port (-p), with the
// sample door directory as shipped (chat directory /dev/shm/parlour), and
// two real telnet clients in terminals of their own calling in.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "tests/support/door_dir.h"
#include "tests/support/door_process.h"
#include "tests/support/sample_chat_dir.h"
#include "tests/support/tmux_client.h"

namespace {

using namespace support;
namespace fs = std::filesystem;

// The script builds the door when it has to: generous for a loaded two-core machine.
constexpr milliseconds kBuildWait{280000};

int FreePort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    int port = -1;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
        port = ntohs(addr.sin_port);
    ::close(fd);
    return port;
}

// A caller as the README has them call: telnet 127.0.0.1 PORT, name, Enter.
void StepInside(TmuxClient& client, const std::string& name) {
    ASSERT_TRUE(client.Started());
    ASSERT_TRUE(client.WaitText("What is your name?")) << client.Dump();
    client.Type(name);
    client.Enter();
    ASSERT_TRUE(client.WaitText("Press ENTER to step inside")) << client.Dump();
    client.Enter();
}

// Each node writes its window's lines for the others before it draws a new
// layout, and reads theirs after: once both show each other and neither
// history file is left, the arrival is over and no key can fall into it.
bool HistoriesTaken(milliseconds timeout = kWaitDefault) {
    const auto until = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        std::error_code ec;
        const bool left = fs::exists(std::string(kSampleChatDir) + "/DB1.2", ec) ||
                          fs::exists(std::string(kSampleChatDir) + "/DB2.1", ec);
        if (!left) return true;
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(milliseconds(50));
    }
}

TEST(RunTelnetScript, TwoTelnetClientsChatThroughTheScript) {
    if (!HaveTmuxAndTelnet()) GTEST_SKIP() << "tmux and telnet are needed (scripts/run-tests installs them)";
    SampleChatDir sampleChat;
    ASSERT_TRUE(sampleChat.Locked());
    TempDir elsewhere = MakeDoorDir();  // the user's current directory: not the repository
    const int port = FreePort();
    ASSERT_GT(port, 0);

    DoorOptions options;
    options.program = std::string(PARLOUR_SOURCE_DIR) + "/scripts/run-telnet";
    options.args = {"-p", std::to_string(port)};
    options.work_dir = elsewhere.Path();
    options.caller = CallerLink::kNone;
    DoorProcess script(std::move(options));
    const std::string listening = "Listening on 127.0.0.1:" + std::to_string(port) + " for telnet callers";
    ASSERT_TRUE(script.WaitBytes(Side::kConsole, listening, kBuildWait)) << script.Dump();

    const std::string call = "telnet 127.0.0.1 " + std::to_string(port);
    TmuxClient ann(call, {}, elsewhere.Path());
    StepInside(ann, "Ann");
    ASSERT_TRUE(ann.WaitText("[ANN]")) << ann.Dump() << script.Dump();
    TmuxClient bob(call, {}, elsewhere.Path());
    StepInside(bob, "Bob");
    ASSERT_TRUE(bob.WaitText("ANN on node 1")) << bob.Dump();
    ASSERT_TRUE(ann.WaitText("BOB on node 2")) << ann.Dump();
    ASSERT_TRUE(HistoriesTaken()) << ann.Dump() << bob.Dump();

    // Each sees the other's typing.
    ann.Type("hello bob");
    EXPECT_TRUE(bob.WaitText("hello bob")) << bob.Dump();
    bob.Type("hi ann");
    EXPECT_TRUE(ann.WaitText("hi ann")) << ann.Dump();

    // Ann leaves; Bob sees her go.
    ann.Enter();
    ann.Type("/X");
    ann.Enter();
    EXPECT_TRUE(ann.WaitText("Press any key to return to the board.")) << ann.Dump();
    ann.Type(" ");
    EXPECT_TRUE(ann.WaitText("Connection closed by foreign host.")) << ann.Dump();
    EXPECT_TRUE(bob.WaitText("NO BODY HERE")) << bob.Dump();
    EXPECT_TRUE(script.WaitBytes(Side::kConsole, "node 1: the door ended with exit code 0")) << script.Dump();

    // Ctrl-C (the terminal's SIGINT) hangs Bob up and stops the front end.
    script.Terminate(SIGINT);
    auto status = script.WaitExit();
    ASSERT_TRUE(status) << script.Dump();
    EXPECT_EQ(status->code, 0) << script.Dump();
    EXPECT_TRUE(bob.WaitText("Connection closed by foreign host.")) << bob.Dump();
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(kSampleChatDir, ec))
        EXPECT_NE(entry.path().filename().string().rfind("ONNOW", 0), 0u) << entry.path();
}

}  // namespace

namespace {

// The README's first command: ./scripts/run-local builds everything and
// starts the door with a local logon in this terminal, on the sample door
// directory as shipped; the sysop gives a name and is in the room.
TEST(RunLocalScript, TheSysopLogsOnLocallyAndEntersTheRoom) {
    SampleChatDir sampleChat;
    ASSERT_TRUE(sampleChat.Locked());
    TempDir elsewhere = MakeDoorDir();
    DoorOptions options;
    options.program = std::string(PARLOUR_SOURCE_DIR) + "/scripts/run-local";
    options.work_dir = elsewhere.Path();
    options.caller = CallerLink::kNone;
    DoorProcess script(std::move(options));
    ASSERT_TRUE(script.WaitText(Side::kConsole, "Please enter your name below", kBuildWait)) << script.Dump();
    script.SendConsole("Local Tester\r");
    ASSERT_TRUE(script.WaitText(Side::kConsole, "Press ENTER to step inside")) << script.Dump();
    script.SendConsole("\r");
    ASSERT_TRUE(script.WaitText(Side::kConsole, "/X to leave the chatroom")) << script.Dump();
    EXPECT_TRUE(script.WaitText(Side::kConsole, "[LOCAL]")) << script.Dump();  // the own window, by first name

    script.Terminate(SIGTERM);
    auto status = script.WaitExit();
    ASSERT_TRUE(status) << script.Dump();
    EXPECT_EQ(status->code, 0) << script.Dump();
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(kSampleChatDir, ec))
        EXPECT_NE(entry.path().filename().string().rfind("ONNOW", 0), 0u) << entry.path();
}

}  // namespace
