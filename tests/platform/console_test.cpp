#include "platform/console.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>

#include "platform/screen.h"

namespace platform {
namespace {

constexpr auto kPatience = std::chrono::seconds(20);

// A console on a pseudo-terminal named by PARLOUR_CONSOLE: the test plays
// the sysop's terminal on the master side.
class ConsoleTest : public ::testing::Test {
protected:
    void SetUp() override {
        char name[256];
        ASSERT_EQ(::openpty(&master_, &slave_, name, nullptr, nullptr), 0);
        ASSERT_EQ(::tcgetattr(slave_, &before_), 0);
        ::setenv("PARLOUR_CONSOLE", name, 1);
        ScreenReset(LocalScreen());
        while (ConsoleReadKey() != 0) {
        }
    }
    void TearDown() override {
        ConsoleRestore();
        ConsoleSetFailureHandler(nullptr);
        ::unsetenv("PARLOUR_CONSOLE");
        ScreenReset(LocalScreen());
        LocalScreen().bells = 0;
        if (master_ >= 0) ::close(master_);
        ::close(slave_);
    }

    void Type(const std::string& bytes) {
        ASSERT_EQ(::write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }

    // The keys, once `count` key bytes have come out (or the patience ran out).
    std::string Keys(size_t count) {
        std::string keys;
        auto deadline = std::chrono::steady_clock::now() + kPatience;
        while (keys.size() < count && std::chrono::steady_clock::now() < deadline) {
            if (ConsoleKeyPressed()) {
                keys += static_cast<char>(ConsoleReadKey());
                continue;
            }
            struct pollfd p {
                ConsoleInputFd(), POLLIN, 0
            };
            ::poll(&p, 1, 10);
        }
        return keys;
    }

    // What the terminal received, once it ends with `suffix`.
    std::string Received(const std::string& suffix) {
        auto deadline = std::chrono::steady_clock::now() + kPatience;
        while (std::chrono::steady_clock::now() < deadline) {
            struct pollfd p {
                master_, POLLIN, 0
            };
            if (::poll(&p, 1, 50) > 0) {
                char buf[4096];
                ssize_t n = ::read(master_, buf, sizeof buf);
                if (n <= 0) break;
                received_.append(buf, static_cast<size_t>(n));
            }
            if (received_.size() >= suffix.size() &&
                received_.compare(received_.size() - suffix.size(), suffix.size(), suffix) == 0)
                break;
        }
        std::string all;
        all.swap(received_);
        return all;
    }

    int master_ = -1, slave_ = -1;
    struct termios before_ {};
    std::string received_;
};

TEST_F(ConsoleTest, NamedTerminalInRawModeAndBack) {
    ConsoleOpen(true);
    EXPECT_EQ(ConsoleKindNow(), ConsoleKind::NamedTerminal);
    EXPECT_GE(ConsoleInputFd(), 0);
    struct termios raw;
    ASSERT_EQ(::tcgetattr(slave_, &raw), 0);
    EXPECT_EQ(raw.c_lflag & (ECHO | ICANON | ISIG | IEXTEN), 0u);
    EXPECT_EQ(raw.c_oflag & OPOST, 0u);
    EXPECT_EQ(raw.c_iflag & (ICRNL | IXON), 0u);
    ConsoleRestore();
    ConsoleRestore();
    EXPECT_EQ(ConsoleKindNow(), ConsoleKind::None);
    EXPECT_EQ(ConsoleInputFd(), -1);
    struct termios after;
    ASSERT_EQ(::tcgetattr(slave_, &after), 0);
    EXPECT_EQ(after.c_lflag, before_.c_lflag);
    EXPECT_EQ(after.c_iflag, before_.c_iflag);
    EXPECT_EQ(after.c_oflag, before_.c_oflag);
}

TEST_F(ConsoleTest, NoConsoleWithoutAUsableName) {
    ::unsetenv("PARLOUR_CONSOLE");
    ConsoleOpen(true);
    EXPECT_EQ(ConsoleKindNow(), ConsoleKind::None);
    EXPECT_EQ(ConsoleInputFd(), -1);
    ::setenv("PARLOUR_CONSOLE", "/nonexistent/console", 1);
    ConsoleOpen(true);
    EXPECT_EQ(ConsoleKindNow(), ConsoleKind::None);
    ConsoleFlush();  // nothing to draw on, and no harm
    EXPECT_FALSE(ConsoleKeyPressed());
    EXPECT_EQ(ConsoleReadKey(), 0);
}

TEST_F(ConsoleTest, StandardIoOnlyWhenStdinIsATerminal) {
    ConsoleOpen(false);
    EXPECT_EQ(ConsoleKindNow(), ::isatty(0) ? ConsoleKind::StandardIo : ConsoleKind::None);
    ConsoleRestore();
}

TEST_F(ConsoleTest, KeysAreDecoded) {
    ConsoleOpen(true);
    Type("a\x1bOP\r\x03\x1b[21~\x7f");
    EXPECT_EQ(Keys(8), std::string("a\0\x3b\r\x03\0\x44\x7f", 8));
    EXPECT_FALSE(ConsoleKeyPressed());
}

TEST_F(ConsoleTest, LoneEscComesOutAfterTheTimeout) {
    ConsoleOpen(true);
    Type("\x1b");
    EXPECT_EQ(Keys(1), "\x1b");
}

TEST_F(ConsoleTest, InjectedKeysComeFirst) {
    ConsoleOpen(true);
    Type("b");
    // Wait until the terminal's key is queued, then inject ahead of it.
    auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (!ConsoleKeyPressed() && std::chrono::steady_clock::now() < deadline) {
        struct pollfd p {
            ConsoleInputFd(), POLLIN, 0
        };
        ::poll(&p, 1, 10);
    }
    ConsoleInjectKeys(std::string("x\0\x3c", 3));
    EXPECT_EQ(Keys(4), std::string("x\0\x3c"
                                   "b",
                                   4));
}

TEST_F(ConsoleTest, InjectedKeysWithoutConsole) {
    ::unsetenv("PARLOUR_CONSOLE");
    ConsoleInjectKeys("hi");
    ConsoleOpen(true);
    EXPECT_EQ(ConsoleKindNow(), ConsoleKind::None);
    EXPECT_TRUE(ConsoleKeyPressed());
    EXPECT_EQ(ConsoleReadKey(), 'h');
    EXPECT_EQ(ConsoleReadKey(), 'i');
    EXPECT_FALSE(ConsoleKeyPressed());
}

TEST_F(ConsoleTest, FlushDrawsAndRestoreLeavesTheTerminalTidy) {
    ConsoleOpen(true);
    ScreenWrite(LocalScreen(), "Hello \xDA\xC4\xBF");
    ConsoleFlush();
    std::string frame = Received("\x1b[?25h");
    EXPECT_EQ(frame.rfind("\x1b[0m\x1b[?7l\x1b[2J", 0), 0u);
    EXPECT_NE(frame.find("Hello ┌─┐"), std::string::npos);
    ScreenWrite(LocalScreen(), "!");
    ConsoleFlush();
    EXPECT_EQ(Received("!"), "!");  // the cursor was there already and ends where it should
    ConsoleRestore();
    EXPECT_EQ(Received("\r\n"), "\x1b[0m\x1b[?25h\x1b[?7h\x1b[25;1H\r\n");
}

TEST_F(ConsoleTest, FlushIfDueDrawsSoonerOrLater) {
    ConsoleOpen(true);
    ConsoleFlush();
    Received("\x1b[?25h");
    ScreenWrite(LocalScreen(), "Z");
    auto deadline = std::chrono::steady_clock::now() + kPatience;
    std::string seen;
    while (seen.empty() && std::chrono::steady_clock::now() < deadline) {
        ConsoleFlushIfDue();
        struct pollfd p {
            master_, POLLIN, 0
        };
        if (::poll(&p, 1, 5) > 0) seen = Received("Z");
    }
    EXPECT_EQ(seen, "Z");
}

TEST_F(ConsoleTest, EndOfInputMeansNoMoreKeys) {
    ConsoleOpen(true);
    Type("k");
    EXPECT_EQ(Keys(1), "k");
    ::close(master_);
    master_ = -1;
    auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (ConsoleInputFd() >= 0 && std::chrono::steady_clock::now() < deadline) {
        EXPECT_FALSE(ConsoleKeyPressed());
        struct pollfd p {
            ConsoleInputFd(), POLLIN, 0
        };
        ::poll(&p, 1, 10);
    }
    EXPECT_EQ(ConsoleInputFd(), -1);
    EXPECT_FALSE(ConsoleKeyPressed());
}

bool handlerCalled = false;
ConsoleKind kindInHandler = ConsoleKind::StandardIo;
void OnConsoleFailure() {
    handlerCalled = true;
    kindInHandler = ConsoleKindNow();
    ConsoleFlush();  // the door's clean-up draws again: it must not loop
    ConsoleRestore();
}

TEST_F(ConsoleTest, FailedOutputCallsTheHandler) {
    handlerCalled = false;
    ConsoleSetFailureHandler(OnConsoleFailure);
    ConsoleOpen(true);
    ::close(master_);
    master_ = -1;
    ScreenWrite(LocalScreen(), "lost");
    ConsoleFlush();
    EXPECT_TRUE(handlerCalled);
    EXPECT_EQ(kindInHandler, ConsoleKind::None);
    EXPECT_EQ(ConsoleKindNow(), ConsoleKind::None);
}

TEST_F(ConsoleTest, FailedOutputWithoutHandlerTurnsTheConsoleOff) {
    ConsoleOpen(true);
    ::close(master_);
    master_ = -1;
    ConsoleFlush();
    EXPECT_EQ(ConsoleKindNow(), ConsoleKind::None);
    ConsoleFlush();
    ConsoleRestore();
}

TEST(ConsoleMonochrome, OnlyWhenAskedForWithOne) {
    ::unsetenv("PARLOUR_MONO");
    EXPECT_FALSE(ConsoleMonochrome());
    ::setenv("PARLOUR_MONO", "0", 1);
    EXPECT_FALSE(ConsoleMonochrome());
    ::setenv("PARLOUR_MONO", "1", 1);
    EXPECT_TRUE(ConsoleMonochrome());
    ::unsetenv("PARLOUR_MONO");
}

// Standard error caught in a pipe for the length of a test.
class EchoTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(::pipe2(pipe_, O_NONBLOCK), 0);
        savedErr_ = ::dup(2);
        ::dup2(pipe_[1], 2);
    }
    void TearDown() override {
        ConsoleRestore();
        ::unsetenv("PARLOUR_CONSOLE");
        ::dup2(savedErr_, 2);
        ::close(savedErr_);
        ::close(pipe_[0]);
        ::close(pipe_[1]);
    }
    std::string Caught() {
        char buf[512];
        ssize_t n = ::read(pipe_[0], buf, sizeof buf);
        return n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
    }
    int pipe_[2] = {-1, -1};
    int savedErr_ = -1;
};

TEST_F(EchoTest, WithoutConsoleToStandardError) {
    ::unsetenv("PARLOUR_CONSOLE");
    ConsoleOpen(true);
    ConsoleEchoMessage("NOTHING to DO!");
    EXPECT_EQ(Caught(), "NOTHING to DO!\n");
}

TEST_F(EchoTest, ConsoleThatIsNoTerminal) {
    char name[] = "/tmp/console-echo-XXXXXX";
    int fd = ::mkstemp(name);
    ASSERT_GE(fd, 0);
    ::setenv("PARLOUR_CONSOLE", name, 1);
    ConsoleOpen(true);
    EXPECT_EQ(ConsoleKindNow(), ConsoleKind::NamedTerminal);
    ConsoleEchoMessage("to stderr");
    EXPECT_EQ(Caught(), "to stderr\n");
    ::dup2(fd, 2);  // now standard error is that very file
    ConsoleEchoMessage("not twice");
    ConsoleRestore();
    ::dup2(pipe_[1], 2);
    char buf[64];
    EXPECT_EQ(::pread(fd, buf, sizeof buf, 0), 0);
    ::close(fd);
    ::unlink(name);
}

TEST_F(EchoTest, TerminalConsoleShowsItItself) {
    int master, slave;
    char name[256];
    ASSERT_EQ(::openpty(&master, &slave, name, nullptr, nullptr), 0);
    ::setenv("PARLOUR_CONSOLE", name, 1);
    ConsoleOpen(true);
    ConsoleEchoMessage("on screen only");
    EXPECT_EQ(Caught(), "");
    ConsoleRestore();
    ::close(master);
    ::close(slave);
}

// Standard error that is the caller's connection never gets sysop messages.
TEST_F(EchoTest, NotToTheCallersConnection) {
    ::unsetenv("PARLOUR_CONSOLE");
    int savedOut = ::dup(1);
    ::dup2(pipe_[1], 1);
    ConsoleOpen(true);
    ConsoleEchoMessage("secret");
    ::dup2(savedOut, 1);
    ::close(savedOut);
    EXPECT_EQ(Caught(), "");
}

}  // namespace
}  // namespace platform
