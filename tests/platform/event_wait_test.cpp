// The time-slice wait sleeps until something happens, and no longer than
// its bound; and a program is run with separate arguments.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/clock.h"
#include "platform/dos_file.h"
#include "platform/event_wait.h"
#include "platform/kept_open_file.h"
#include "platform/program.h"

namespace {

// A new directory on the RAM disk to watch ("" when none can be made).
std::string FreshDir() {
    char pattern[] = "/dev/shm/parlour-wait-XXXXXX";
    return ::mkdtemp(pattern) != nullptr ? std::string(pattern) : std::string();
}

TEST(EventWait, ReturnsWhenTheCallerSendsAndNoticesAHangUp) {
    int pair[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    platform::EventSetCallerFd(pair[0]);
    std::thread sender([&] { ASSERT_EQ(::write(pair[1], "k", 1), 1); });
    // Without the byte this would be a long sleep; the wait ends on the byte.
    int64_t start = platform::MonotonicMs();
    while (platform::MonotonicMs() - start < 60000) {
        EXPECT_EQ(platform::EventWait(60000), platform::kWokeByCaller);
        char c;
        if (::recv(pair[0], &c, 1, MSG_DONTWAIT) == 1) break;
    }
    sender.join();
    EXPECT_LT(platform::MonotonicMs() - start, 60000);
    EXPECT_FALSE(platform::EventCallerHungUp());
    ::close(pair[1]);
    EXPECT_EQ(platform::EventWait(60000), platform::kWokeByCaller);
    EXPECT_TRUE(platform::EventCallerHungUp());
    platform::EventSetCallerFd(-1);
    ::close(pair[0]);
}

TEST(EventWait, ReturnsWhenTheWatchedDirectoryChanges) {
    const std::string dir = FreshDir();
    ASSERT_FALSE(dir.empty());
    platform::EventWatchDirectory(dir);
    std::thread writer([&] { platform::DosWriteFile(dir + "/FNODC1.2", "x"); });
    int64_t start = platform::MonotonicMs();
    platform::EventWait(60000);
    writer.join();
    EXPECT_LT(platform::MonotonicMs() - start, 60000);
    platform::EventWatchDirectory("");
    std::filesystem::remove_all(dir);
}

TEST(EventWait, OnlyChangesThatConcernTheWatcherEndTheWait) {
    const std::string dir = FreshDir();
    ASSERT_FALSE(dir.empty());
    constexpr unsigned kMine = 2;
    platform::EventWatchDirectory(dir, [](std::string_view name) { return name == "MINE" ? kMine : 0u; });
    EXPECT_TRUE(platform::EventTakeChange(kMine));  // a new watch starts with everything unseen
    EXPECT_FALSE(platform::EventTakeChange(kMine));

    // Someone else's file: the wait sleeps through it to its end.
    ASSERT_TRUE(platform::DosWriteFile(dir + "/OTHER", "x"));
    int64_t start = platform::MonotonicMs();
    EXPECT_EQ(platform::EventWait(300), platform::kWokeByTimeout);
    EXPECT_GE(platform::MonotonicMs() - start, 300);
    EXPECT_FALSE(platform::EventTakeChange(kMine));

    // Its own file ends the wait, and is kept until taken.
    std::thread writer([&] { platform::DosWriteFile(dir + "/MINE", "x"); });
    start = platform::MonotonicMs();
    EXPECT_EQ(platform::EventWait(60000), platform::kWokeByChange);
    writer.join();
    EXPECT_LT(platform::MonotonicMs() - start, 60000);
    EXPECT_TRUE(platform::EventTakeChange(kMine));
    EXPECT_FALSE(platform::EventTakeChange(kMine));
    EXPECT_FALSE(platform::EventDirectoryPolled());
    platform::EventWatchDirectory("");
    std::filesystem::remove_all(dir);
}

// On a FUSE mount (as on NFS) a write made to the directory underneath
// sends no change event: the wait polls instead of sleeping its length.
TEST(EventWait, ADirectoryOnANetworkFilesystemIsPolled) {
    if (std::system("command -v bindfs >/dev/null 2>&1") != 0) GTEST_SKIP() << "bindfs is not installed";
    char under[] = "/dev/shm/parlour-under-XXXXXX";
    char mount[] = "/tmp/parlour-mount-XXXXXX";
    ASSERT_NE(::mkdtemp(under), nullptr);
    ASSERT_NE(::mkdtemp(mount), nullptr);
    std::string command = std::string("bindfs ") + under + " " + mount + " 2>/dev/null";
    if (std::system(command.c_str()) != 0) {
        std::filesystem::remove_all(under);
        std::filesystem::remove_all(mount);
        GTEST_SKIP() << "a FUSE filesystem cannot be mounted here";
    }
    platform::EventSetCallerFd(-1);
    platform::EventWatchDirectory(std::string(mount) + "/");
    EXPECT_TRUE(platform::EventDirectoryPolled());
    // A write kept open would not reach the other machines: nothing is.
    ASSERT_TRUE(platform::DosWriteFile(std::string(mount) + "/FNODC2.1", "x"));
    EXPECT_EQ(platform::KeptOpenRead(std::string(mount) + "/", "FNODC2.1", 16), "x");
    EXPECT_EQ(platform::KeptOpenCount(), 0u);
    platform::EventTakeChange(platform::kAnyChange);
    ASSERT_TRUE(platform::DosWriteFile(std::string(under) + "/FNODC1.2", "x"));
    int64_t start = platform::MonotonicMs();
    platform::EventWait(60000);
    EXPECT_LT(platform::MonotonicMs() - start, 30000);
    EXPECT_TRUE(platform::EventTakeChange(platform::kAnyChange));
    platform::EventWatchDirectory("");
    EXPECT_EQ(std::system((std::string("umount ") + mount + " 2>/dev/null").c_str()), 0);
    std::filesystem::remove_all(under);
    std::filesystem::remove_all(mount);
}

// The names of the changes the watcher asks to keep come back in order,
// one per change, at most kKeptNames of them; beyond that, and on a new
// watch, the watcher is told the list is not complete.
TEST(EventWait, KeepsTheNamesOfTheChangesAskedFor) {
    const std::string dir = FreshDir();
    ASSERT_FALSE(dir.empty());
    constexpr unsigned kKept = 2, kOther = 4;
    platform::EventSetCallerFd(-1);
    platform::EventWatchDirectory(dir, [](std::string_view name) { return name[0] == 'K' ? kKept : kOther; });
    platform::EventKeepNames(kKept);
    EXPECT_FALSE(platform::EventTakeNames().complete);  // whatever came before the watch is unknown
    platform::ChangedNames none = platform::EventTakeNames();
    EXPECT_TRUE(none.complete);
    EXPECT_TRUE(none.names.empty());

    for (const char* name : {"K1", "OTHER", "K2", "K1"})
        ASSERT_TRUE(platform::DosWriteFile(dir + "/" + name, "x"));
    platform::EventCollectChanges();
    platform::ChangedNames taken = platform::EventTakeNames();
    EXPECT_TRUE(taken.complete);
    EXPECT_EQ(taken.names, (std::vector<std::string>{"K1", "K2", "K1"}));
    EXPECT_TRUE(platform::EventTakeNames().names.empty());

    for (size_t i = 0; i <= platform::kKeptNames; ++i)
        ASSERT_TRUE(platform::DosWriteFile(dir + "/K" + std::to_string(100 + i), "x"));
    platform::EventCollectChanges();
    taken = platform::EventTakeNames();
    EXPECT_FALSE(taken.complete);
    EXPECT_EQ(taken.names.size(), platform::kKeptNames);
    EXPECT_EQ(taken.names.front(), "K100");
    platform::EventKeepNames(0);
    platform::EventWatchDirectory("");
    std::filesystem::remove_all(dir);
}

// A file watched for its writes (one kept open) changes with each write,
// as its name; any other file only with the close or the rename that ends
// a write, so it is not read half written.
TEST(EventWait, AWatchedFilesWritesAreChangesOfItsName) {
    const std::string dir = FreshDir();
    ASSERT_FALSE(dir.empty());
    constexpr unsigned kKept = 2, kWhole = 4;
    platform::EventSetCallerFd(-1);
    platform::EventWatchDirectory(dir, [](std::string_view name) { return name[0] == 'K' ? kKept : kWhole; });
    platform::EventKeepNames(kKept);
    for (const char* name : {"K", "W"}) ASSERT_TRUE(platform::DosWriteFile(dir + "/" + name, "x"));
    platform::EventCollectChanges();
    platform::EventTakeChange(platform::kAnyChange);
    platform::EventTakeNames();
    struct Case {
        const char* name;
        unsigned kind;
        bool watched;
    };
    for (const Case& c : {Case{"K", kKept, true}, Case{"W", kWhole, false}}) {
        SCOPED_TRACE(c.name);
        const int fd = ::open((dir + "/" + c.name).c_str(), O_WRONLY);
        ASSERT_GE(fd, 0);
        const int watch = c.watched ? platform::EventWatchFile(fd, c.name) : -1;
        if (c.watched) {
            ASSERT_GE(watch, 0);
        }
        ASSERT_EQ(::pwrite(fd, "y", 1, 0), 1);
        platform::EventCollectChanges();
        EXPECT_EQ(platform::EventTakeChange(c.kind), c.watched);
        if (c.watched) {
            EXPECT_EQ(platform::EventTakeNames().names, std::vector<std::string>{"K"});
        }
        platform::EventUnwatchFile(watch);
        ::close(fd);
        platform::EventCollectChanges();
        EXPECT_TRUE(platform::EventTakeChange(c.kind));  // the close is
    }
    platform::EventKeepNames(0);
    platform::EventWatchDirectory("");
    std::filesystem::remove_all(dir);
}

TEST(EventWait, WaitsAtMostItsBound) {
    platform::EventSetCallerFd(-1);
    platform::EventWatchDirectory("");
    int64_t start = platform::MonotonicMs();
    EXPECT_EQ(platform::EventWait(5), platform::kWokeByTimeout);
    EXPECT_LT(platform::MonotonicMs() - start, 60000);
}

TEST(Program, ArgumentsArePassedApartAndNeverParsedAgain) {
    char pattern[] = "/tmp/parlour-run-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    std::string dir = pattern;
    std::string out = dir + "/out";
    std::string tricky = "name with blanks; touch " + dir + "/pwned $(id)";
    int status = platform::RunProgram("/bin/sh", {"-c", "printf '%s' \"$1\" > \"$2\"", "sh", tricky, out});
    EXPECT_EQ(status, 0);
    std::ifstream in(out);
    std::string got((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(got, tricky);
    EXPECT_FALSE(std::filesystem::exists(dir + "/pwned"));
    EXPECT_EQ(platform::RunProgram("/nonexistent/program", {}), 127);
    std::filesystem::remove_all(dir);
}

TEST(Program, CommandProcessorIsComspecOrTheShell) {
    ::setenv("COMSPEC", "/usr/bin/env", 1);
    EXPECT_EQ(platform::CommandProcessor(), "/usr/bin/env");
    ::unsetenv("COMSPEC");
    EXPECT_EQ(platform::CommandProcessor(), "/bin/sh");
}

}  // namespace
