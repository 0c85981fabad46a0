// A telnet peer that floods option negotiations and never reads: what waits
// to be sent to it stays bounded, in the front end's logon and in a door in
// the room alike, the others in the room chat on, and a peer that takes
// nothing for the peer time-out is hung up.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/door_dir.h"
#include "tests/support/door_process.h"
#include "tests/support/telnet_front_end.h"
#include "tests/support/telnet_caller.h"

namespace {

using namespace support;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr unsigned char kIac = 255, kWill = 251, kDo = 253;
constexpr size_t kFloodMost = 48u << 20;  // far more than any bound, little enough to send quickly
constexpr long kGrowthMostKb = 8 * 1024;  // "a few megabytes"

// A resident-size line of /proc/PID/status in kB ("VmRSS", "VmHWM"), -1 when gone.
long StatusKb(pid_t pid, const std::string& key) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(key + ":", 0) == 0) return std::stol(line.substr(key.size() + 1));
    return -1;
}

std::set<pid_t> Children(pid_t pid) {
    std::set<pid_t> kids;
    std::error_code ec;
    for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec)) {
        std::ifstream in(task.path() / "children");
        pid_t kid;
        while (in >> kid) kids.insert(kid);
    }
    return kids;
}

// A telnet peer on a plain socket: the test decides when it reads.
struct RawPeer {
    int fd = -1;
    std::string seen;
    explicit RawPeer(int port) {
        fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(static_cast<uint16_t>(port));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
            ::close(fd);
            fd = -1;
        }
    }
    ~RawPeer() {
        if (fd >= 0) ::close(fd);
    }
    void Send(const std::string& bytes) const { (void)!::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL); }
    // Reads until the text has arrived (raw bytes, telnet commands and all),
    // answering the RIPscrip query as a plain ANSI terminal that saves the wait.
    bool ReadUntil(const std::string& text, std::chrono::seconds bound = std::chrono::seconds(30)) {
        const auto until = Clock::now() + bound;
        size_t ripFrom = 0;
        while (seen.find(text) == std::string::npos) {
            if (Clock::now() > until) return false;
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 100) <= 0) continue;
            char buf[4096];
            ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            if (n <= 0) return false;
            seen.append(buf, static_cast<size_t>(n));
            for (size_t at; (at = seen.find("\x1b[!", ripFrom)) != std::string::npos; ripFrom = at + 3)
                Send("ANSI-TERM-OK!!");
        }
        return true;
    }
    // Sends requests for options the door does not have, each answered with
    // a refusal, until the door stops taking them (nothing taken for a
    // while) or kFloodMost is sent; never reads. The bytes sent.
    size_t Flood() const {
        std::string burst;
        for (int opt = 40; opt < 250; ++opt)
            for (unsigned char verb : {kWill, kDo})
                burst += {static_cast<char>(kIac), static_cast<char>(verb), static_cast<char>(opt)};
        size_t sent = 0;
        size_t at = 0;
        while (sent < kFloodMost) {
            pollfd p{fd, POLLOUT, 0};
            if (::poll(&p, 1, 1500) <= 0 || !(p.revents & POLLOUT)) break;
            ssize_t n = ::send(fd, burst.data() + at, burst.size() - at, MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n < 0 && errno == EAGAIN) continue;
            if (n <= 0) break;
            sent += static_cast<size_t>(n);
            at = (at + static_cast<size_t>(n)) % burst.size();
        }
        return sent;
    }
};

class PeerFlood : public testing::Test {
protected:
    void SetUp() override {
        CopySampleDoorDir(doorDir_, chat_);

        DoorOptions options;
        options.program = PARLOUR_TELNET_BIN;
        options.caller = CallerLink::kNone;
        options.args = {"-p", "0", "-d", doorDir_.Path(), "-x", PARLOUR_BIN, "-D", drops_.Path()};
        // Long enough for the flood to be measured while it is held, short
        // enough to see the hang-up.
        options.env = {{"PARLOUR_PEER_TIMEOUT", "12"}};
        frontEnd_ = std::make_unique<DoorProcess>(std::move(options));
        port_ = FrontEndPort(*frontEnd_);
        ASSERT_GT(port_, 0) << frontEnd_->Dump();
    }

    TelnetCaller& Call(const std::string& name) {
        callers_.push_back(std::make_unique<TelnetCaller>(port_));
        TelnetCaller& c = *callers_.back();
        StepInside(c, name);
        return c;
    }

    // The front end's child that was not there before: a logon, then that node's door.
    pid_t NewChild(const std::set<pid_t>& before) {
        const auto until = Clock::now() + std::chrono::seconds(20);
        while (Clock::now() < until) {
            for (pid_t kid : Children(frontEnd_->Pid()))
                if (!before.count(kid)) return kid;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return -1;
    }

    TempDir chat_ = MakeChatDir();
    TempDir doorDir_ = MakeDoorDir();
    TempDir drops_ = MakeDoorDir();
    std::unique_ptr<DoorProcess> frontEnd_;
    int port_ = 0;
    std::vector<std::unique_ptr<TelnetCaller>> callers_;
};

TEST_F(PeerFlood, APeerThatNeverReadsStaysSmallAndTheRoomChatsOn) {
    TelnetCaller& ann = Call("Ann");
    ASSERT_TRUE(ann.WaitText("[ANN]")) << ann.Dump();
    TelnetCaller& bob = Call("Bob");
    ASSERT_TRUE(bob.WaitText("ANN on node 1")) << bob.Dump();

    // Cy reaches the room as a caller would, then floods; the next caller
    // floods before giving a name.
    std::set<pid_t> before = Children(frontEnd_->Pid());
    RawPeer cy(port_);
    ASSERT_GE(cy.fd, 0);
    ASSERT_TRUE(cy.ReadUntil("What is your name?")) << Escaped(cy.seen);
    const pid_t cyDoor = NewChild(before);
    cy.Send("Cy\r\n");
    ASSERT_TRUE(cy.ReadUntil("Press ENTER to step inside")) << Escaped(cy.seen);
    cy.Send("\r");
    ASSERT_TRUE(ann.WaitText("CY on node 3")) << ann.Dump();
    before.insert(cyDoor);
    RawPeer stranger(port_);
    ASSERT_GE(stranger.fd, 0);
    ASSERT_TRUE(stranger.ReadUntil("What is your name?")) << Escaped(stranger.seen);
    const pid_t logon = NewChild(before);
    ASSERT_GT(cyDoor, 0);
    ASSERT_GT(logon, 0);

    const long doorBefore = StatusKb(cyDoor, "VmRSS"), logonBefore = StatusKb(logon, "VmRSS");
    size_t cySent = 0, strangerSent = 0;
    std::thread cyFlood([&] { cySent = cy.Flood(); });
    std::thread strangerFlood([&] { strangerSent = stranger.Flood(); });
    cyFlood.join();
    strangerFlood.join();
    const long doorPeak = StatusKb(cyDoor, "VmHWM"), logonPeak = StatusKb(logon, "VmHWM");
    std::printf(
        "flood: door took %zu bytes, peak resident %ld kB (from %ld); logon took %zu, %ld kB (from %ld)\n",
        cySent, doorPeak, doorBefore, strangerSent, logonPeak, logonBefore);
    ASSERT_GT(doorPeak, 0) << "the flooded door ended during the flood";
    ASSERT_GT(logonPeak, 0) << "the flooded logon ended during the flood";
    EXPECT_LT(cySent, kFloodMost) << "the door never stopped taking requests";
    EXPECT_LT(strangerSent, kFloodMost) << "the logon never stopped taking requests";
    EXPECT_LT(doorPeak - doorBefore, kGrowthMostKb);
    EXPECT_LT(logonPeak - logonBefore, kGrowthMostKb);

    // The others are unaffected while the two are held.
    ann.Send("still here bob");
    EXPECT_TRUE(bob.WaitText("still here bob")) << bob.Dump();
    bob.Send("so am i");
    EXPECT_TRUE(ann.WaitText("so am i")) << ann.Dump();

    // Taking nothing is hanging up: both nodes are freed, and the room sees Cy go.
    EXPECT_TRUE(frontEnd_->WaitBytes(Side::kConsole, "node 3: the door ended", std::chrono::seconds(90)))
        << frontEnd_->Dump();
    EXPECT_TRUE(frontEnd_->WaitBytes(Side::kConsole, "node 4: the door ended", std::chrono::seconds(90)))
        << frontEnd_->Dump();
    EXPECT_TRUE(ann.WaitText("BOB on node 2")) << ann.Dump();
}

}  // namespace
