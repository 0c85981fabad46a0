// A program on the caller's line: it talks over the line through the
// door's relay, and a line that hangs up ends it, with what it started, at once.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "platform/line_program.h"

namespace {

using Clock = std::chrono::steady_clock;

// A pseudo-terminal: the test is the caller on the master, the door holds
// the slave.
struct Line {
    int master = -1, door = -1;
    std::string device;
    Line() {
        char name[256];
        EXPECT_EQ(::openpty(&master, &door, name, nullptr, nullptr), 0);
        device = name;
        // The program must not hold the caller's end, or hanging up would not reach it.
        ::fcntl(master, F_SETFD, FD_CLOEXEC);
        ::fcntl(door, F_SETFD, FD_CLOEXEC);
        termios raw{};
        ::tcgetattr(door, &raw);
        ::cfmakeraw(&raw);
        ::tcsetattr(door, TCSANOW, &raw);
    }
    ~Line() {
        if (master >= 0) ::close(master);
        if (door >= 0) ::close(door);
    }
    std::string ReadFor(std::chrono::milliseconds bound, const std::string& until) {
        std::string got;
        auto end = Clock::now() + bound;
        while (Clock::now() < end && got.find(until) == std::string::npos) {
            pollfd p{master, POLLIN, 0};
            if (::poll(&p, 1, 50) > 0) {
                char buf[256];
                ssize_t n = ::read(master, buf, sizeof buf);
                if (n > 0) got.append(buf, static_cast<size_t>(n));
            }
        }
        return got;
    }
};

TEST(LineProgram, TheProgramTalksOverTheLine) {
    Line line;
    int fd = platform::LineOpenForProgram(line.device);
    ASSERT_GE(fd, 0);
    std::thread caller([&] {
        ASSERT_NE(line.ReadFor(std::chrono::seconds(20), "ready").find("ready"), std::string::npos);
        ASSERT_EQ(::write(line.master, "hello\n", 6), 6);
    });
    platform::LineProgramEnd end = platform::RunProgramOnLine(
        "/bin/sh", {"-c", "printf ready; IFS= read -r x; case $x in hello*) exit 7;; esac; exit 1"}, fd,
        line.door);
    caller.join();
    platform::LineClose(fd);
    EXPECT_EQ(end.status, 7);
    EXPECT_FALSE(end.lineDropped);
    EXPECT_FALSE(end.stopped);
}

// The program never holds the caller's terminal (so nothing it does to its
// own connection, as emptying its buffers at the end, reaches the line), and
// what it wrote just before it ended still reaches the caller.
TEST(LineProgram, TheProgramsLastBytesReachTheCallerThoughItNeverHeldTheLine) {
    Line line;
    int fd = platform::LineOpenForProgram(line.device);
    ASSERT_GE(fd, 0);
    std::string got;
    std::thread caller([&] { got = line.ReadFor(std::chrono::seconds(20), "end of batch"); });
    platform::LineProgramEnd end = platform::RunProgramOnLine(
        "/bin/sh", {"-c", "test -t 0 && exit 3; test -t 1 && exit 4; printf 'end of batch'"}, fd, line.door);
    caller.join();
    platform::LineClose(fd);
    EXPECT_EQ(end.status, 0);
    EXPECT_EQ(got, "end of batch");
}

TEST(LineProgram, AHangUpEndsTheProgramAndWhatItStarted) {
    Line line;
    int fd = platform::LineOpenForProgram(line.device);
    ASSERT_GE(fd, 0);
    char dir[] = "/tmp/parlour-line-XXXXXX";
    ASSERT_NE(::mkdtemp(dir), nullptr);
    const std::string pidFile = std::string(dir) + "/pid";
    std::thread caller([&] {
        line.ReadFor(std::chrono::seconds(20), "started");
        ::close(line.master);  // the caller hangs up
        line.master = -1;
    });
    const auto start = Clock::now();
    platform::LineProgramEnd end = platform::RunProgramOnLine(
        "/bin/sh", {"-c", "sleep 600 & echo $! > " + pidFile + "; printf started; wait"}, fd, line.door);
    caller.join();
    platform::LineClose(fd);
    EXPECT_TRUE(end.lineDropped);
    EXPECT_TRUE(end.stopped);
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(30));
    std::ifstream in(pidFile);
    pid_t sleeper = 0;
    in >> sleeper;
    ASSERT_GT(sleeper, 0);
    // The batch file's own child went with it (a zombie at most until reaped by init).
    bool gone = false;
    for (int i = 0; i < 100 && !gone; ++i) {
        std::ifstream stat("/proc/" + std::to_string(sleeper) + "/stat");
        std::string pid, comm, state;
        gone = !(stat >> pid >> comm >> state) || state == "Z";
        if (!gone) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_TRUE(gone);
    std::filesystem::remove_all(dir);
}

TEST(LineProgram, AProgramThatCannotStartReportsIt) {
    Line line;
    int fd = platform::LineOpenForProgram(line.device);
    ASSERT_GE(fd, 0);
    platform::LineProgramEnd end = platform::RunProgramOnLine("/nonexistent/program", {}, fd, line.door);
    platform::LineClose(fd);
    EXPECT_EQ(end.status, 127);
    EXPECT_EQ(platform::LineOpenForProgram("/nonexistent/device"), -1);
}

}  // namespace
