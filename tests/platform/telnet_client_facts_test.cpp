// The logon's questions to a telnet client about its terminal, on a real
// socket with the test playing the client byte by byte: what is asked, and
// what is kept of the answers.
#include "platform/telnet_client_facts.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

#include "platform/telnet_socket.h"

namespace {

using namespace std::string_literals;  // the bytes hold NULs

const std::string kSb = "\xff\xfa", kSe = "\xff\xf0";

class TelnetClientFactsTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, fds_), 0);
        ASSERT_TRUE(platform::TelnetAttach(link_, fds_[0]));
        platform::TelnetAskClient(link_);
    }
    void TearDown() override {
        ::close(fds_[0]);
        ::close(fds_[1]);
    }

    // The client's bytes reach the door's side and are read there.
    void ClientSends(const std::string& bytes) {
        ASSERT_EQ(::write(fds_[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
        while (platform::TelnetByteWaiting(link_)) platform::TelnetReadByte(link_);
    }
    // Everything the door's side has sent so far.
    std::string ClientReads() {
        std::string got;
        char buf[4096];
        pollfd p{fds_[1], POLLIN, 0};
        while (::poll(&p, 1, 200) > 0) {
            ssize_t n = ::read(fds_[1], buf, sizeof buf);
            if (n <= 0) break;
            got.append(buf, static_cast<size_t>(n));
        }
        return got;
    }

    int fds_[2] = {-1, -1};
    platform::TelnetSocket link_;
};

TEST_F(TelnetClientFactsTest, AsksAllThreeAndKeepsEachAnswer) {
    const std::string asked = ClientReads();
    EXPECT_NE(asked.find("\xff\xfd\x18"), std::string::npos);  // DO TERMINAL-TYPE
    EXPECT_NE(asked.find("\xff\xfd\x27"), std::string::npos);  // DO NEW-ENVIRON
    EXPECT_NE(asked.find("\xff\xfb\x2a"), std::string::npos);  // WILL CHARSET

    ClientSends("\xff\xfb\x18\xff\xfb\x27\xff\xfd\x2a");
    const std::string requests = ClientReads();
    EXPECT_NE(requests.find(kSb + "\x18\x01" + kSe), std::string::npos) << requests;
    // SEND, then each locale variable as VAR and as USERVAR.
    EXPECT_NE(
        requests.find(kSb + "\x27\x01\x00LC_ALL\x03LC_ALL\x00LC_CTYPE\x03LC_CTYPE\x00LANG\x03LANG"s + kSe),
        std::string::npos)
        << requests;
    EXPECT_NE(requests.find(kSb + "\x2a\x01;UTF-8;IBM437" + kSe), std::string::npos) << requests;
    EXPECT_EQ(platform::TelnetClientReport(link_).waiting, 3);

    // A cycling client gives each of its names; asking stops at the repeat.
    for (const std::string name : {"MUDLET", "XTERM-256COLOR", "MTTS 141"}) {
        ClientSends(kSb + "\x18\x00"s + name + kSe);
        EXPECT_NE(ClientReads().find(kSb + "\x18\x01" + kSe), std::string::npos) << name;
    }
    ClientSends(kSb + "\x18\x00"s + "MTTS 141" + kSe);
    EXPECT_EQ(ClientReads().find(kSb + "\x18\x01"), std::string::npos);

    // Unset variables are left out; a value's control bytes never reach the console.
    ClientSends(kSb + "\x27\x00\x03LC_ALL\x03LANG\x01"s + "C.UTF-8\x1b[2J" + kSe);
    ClientSends(kSb + "\x2a\x02UTF-8" + kSe);

    const platform::TelnetClientFacts facts = platform::TelnetClientReport(link_);
    EXPECT_EQ(facts.terminalTypes, (std::vector<std::string>{"MUDLET", "XTERM-256COLOR", "MTTS 141"}));
    ASSERT_EQ(facts.environment.size(), 1u);
    EXPECT_EQ(facts.environment[0].first, "LANG");
    EXPECT_EQ(facts.environment[0].second, "C.UTF-8?[2J");
    EXPECT_EQ(facts.charset, "UTF-8");
    EXPECT_EQ(facts.waiting, 0);
}

TEST_F(TelnetClientFactsTest, AClientThatRefusesLeavesNothingToWaitFor) {
    ClientReads();
    ClientSends("\xff\xfc\x18\xff\xfc\x27\xff\xfe\x2a");  // WONT, WONT, DONT
    EXPECT_EQ(ClientReads().find(kSb), std::string::npos);
    const platform::TelnetClientFacts facts = platform::TelnetClientReport(link_);
    EXPECT_EQ(facts.waiting, 0);
    EXPECT_TRUE(facts.terminalTypes.empty());
    EXPECT_TRUE(facts.environment.empty());
    EXPECT_TRUE(facts.charset.empty());
}

}  // namespace
