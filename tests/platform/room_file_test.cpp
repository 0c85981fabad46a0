// Room files in a directory others can write: names that stay inside it,
// temporary files nobody can plant in advance, reads that never follow a
// link, never block and never run past their bound, and the lock that
// marks a node as alive.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <future>
#include <set>
#include <thread>

#include "platform/alive_lock.h"
#include "platform/dos_file.h"
#include "platform/room_file.h"
#include "platform/temp_file.h"
#include "tests/support/door_dir.h"

namespace fs = std::filesystem;

namespace {

constexpr char kSecret[] = "secret content that must stay as it is\n";

class SharedRoomFiles : public testing::Test {
protected:
    std::string Dir() const { return chat.PathWithSlash(); }
    // A file outside the chat directory that an attacker points links at.
    std::string Outside(const std::string& name = "target") const { return outside.PathOf(name); }
    void Plant(const std::string& name) const { fs::create_symlink(Outside(), chat.PathOf(name)); }
    bool OutsideIntact() const { return outside.ReadFile("target") == std::string(kSecret); }
    void SetUp() override { outside.WriteFile("target", kSecret); }

    support::TempDir chat = support::MakeChatDir();
    support::TempDir outside = support::MakeChatDir();
};

TEST_F(SharedRoomFiles, OnlyASingleFileNameIsARoomFileName) {
    struct Case {
        std::string leaf;
        bool ok;
    };
    const Case cases[] = {
        {"ONNOW1.DAT", true},
        {"FNodc1.2", true},
        {"..", false},
        {".", false},
        {"", false},
        {"..\\..\\x.1", false},
        {"../x.1", false},
        {"a/b", false},
        {"a\\b", false},
        {"x.1", true},
        {std::string("a\0b", 3), false},
        {"...", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::RoomNameOk(c.leaf), c.ok) << c.leaf;
        if (!c.ok) {
            EXPECT_FALSE(platform::RoomWrite(Dir(), c.leaf, "typed")) << c.leaf;
            EXPECT_FALSE(platform::RoomRead(Dir(), c.leaf, 100)) << c.leaf;
            EXPECT_FALSE(platform::RoomDelete(Dir(), c.leaf)) << c.leaf;
        }
    }
    // The name a presence file "ONNOW\..\..\dir\x.DAT" would have given a mailbox.
    const std::string escape = "FNodc1." + std::string("\\..\\..\\") + outside.Path() + "\\x";
    EXPECT_FALSE(platform::RoomWrite(Dir(), escape, "typed"));
    EXPECT_EQ(outside.List(), std::vector<std::string>{"target"});
    EXPECT_TRUE(chat.List().empty());
}

TEST_F(SharedRoomFiles, NamesAreFoundInAnyCaseAndCreatedInUpperCase) {
    ASSERT_TRUE(platform::RoomWrite(Dir(), "onnow1.dat", "A on node 1\r\n"));
    EXPECT_EQ(chat.List(), std::vector<std::string>{"ONNOW1.DAT"});
    EXPECT_TRUE(platform::RoomFileExists(Dir(), "Onnow1.Dat"));
    EXPECT_EQ(platform::RoomRead(Dir(), "ONNOW1.dat", 100).value_or(""), "A on node 1\r\n");
    EXPECT_EQ(platform::RoomList(Dir(), "onnow*.dat"), std::vector<std::string>{"ONNOW1.DAT"});
    EXPECT_TRUE(platform::RoomDelete(Dir(), "onnow1.DAT"));
    EXPECT_TRUE(chat.List().empty());
}

// The old temporary names were the target's name, the process id and a
// counter, and the start-up probe's the process id: links planted at all of
// them are never written through.
TEST_F(SharedRoomFiles, WritesNeverGoThroughLinksPlantedAtPredictableNames) {
    const std::string pid = std::to_string(::getpid());
    Plant(".parlour-probe." + pid);
    for (const char* leaf : {"FNODC1.2", "ONNOW1.DAT", "WAIT.ANS"})
        for (int n = 0; n < 50; ++n)
            Plant("." + std::string(leaf) + "." + pid + "." + std::to_string(n) + ".tmp");
    for (int round = 0; round < 20; ++round) {
        ASSERT_TRUE(platform::RoomWrite(Dir(), "FNodc1.2", "x"));
        ASSERT_TRUE(platform::DosWriteFile(Dir() + "onnow1.dat", "A on node 1\r\n"));
        ASSERT_TRUE(platform::RoomWrite(Dir(), "WAIT.ANS", "picture"));
        ASSERT_TRUE(platform::DosDirWritable(Dir()));
    }
    EXPECT_TRUE(OutsideIntact());
    // Nothing but the three files and the planted links is left.
    std::vector<std::string> left = chat.List();
    left.erase(std::remove_if(left.begin(), left.end(), [](const std::string& n) { return n[0] == '.'; }),
               left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"FNODC1.2", "ONNOW1.DAT", "WAIT.ANS"}));
    EXPECT_EQ(chat.List().size(), 3u + 1u + 150u);
}

TEST_F(SharedRoomFiles, ANameInTheWayOfTheNextTemporaryNameDrawsANewOne) {
    // Someone who saw one temporary name plants links at the names that
    // would follow it; the write draws a new random part and goes ahead.
    std::string seen;
    const int fd = platform::TempCreate(chat.Path(), "FNODC1.2", seen);
    ASSERT_GE(fd, 0);
    ::close(fd);
    const std::string leaf = platform::PathLeaf(seen);
    size_t digits = leaf.size();
    while (digits > 0 && std::isdigit(static_cast<unsigned char>(leaf[digits - 1]))) --digits;
    const long long next = std::stoll(leaf.substr(digits)) + 1;
    for (long long n = next; n < next + 20; ++n) Plant(leaf.substr(0, digits) + std::to_string(n));
    for (int round = 0; round < 5; ++round) ASSERT_TRUE(platform::RoomWrite(Dir(), "FNodc1.2", "x"));
    EXPECT_TRUE(OutsideIntact());
    // Names stay unique over many writes: each is created exclusively.
    std::set<std::string> names;
    for (int n = 0; n < 200; ++n) {
        std::string name;
        const int made = platform::TempCreate(chat.Path(), "DB1.2", name);
        ASSERT_GE(made, 0);
        ::close(made);
        EXPECT_TRUE(names.insert(name).second) << name;
    }
}

TEST_F(SharedRoomFiles, KeptNamesAreLookedUpAgainWhenTheirFileOrDirectoryIsReplaced) {
    ASSERT_TRUE(platform::RoomWrite(Dir(), "FNodc1.2", "a"));
    ASSERT_EQ(platform::RoomRead(Dir(), "FNodc1.2", 10).value_or(""), "a");
    // The file is replaced by one named in another case.
    fs::remove(chat.PathOf("FNODC1.2"));
    chat.WriteFile("fnodc1.2", "b");
    EXPECT_TRUE(platform::RoomFileExists(Dir(), "FNodc1.2"));
    EXPECT_EQ(platform::RoomRead(Dir(), "FNodc1.2", 10).value_or(""), "b");
    // The whole directory is made anew, its file in yet another case.
    fs::remove_all(chat.Path());
    fs::create_directory(chat.Path());
    chat.WriteFile("FNodc1.2", "c");
    EXPECT_EQ(platform::RoomRead(Dir(), "FNodc1.2", 10).value_or(""), "c");
    ASSERT_TRUE(platform::RoomWrite(Dir(), "FNodc1.2", "d"));
    EXPECT_EQ(chat.List(), std::vector<std::string>{"FNodc1.2"});
    EXPECT_EQ(chat.ReadFile("FNodc1.2"), "d");
    // A directory put under a kept name fails the write and leaves nothing behind.
    fs::remove(chat.PathOf("FNodc1.2"));
    fs::create_directory(chat.PathOf("FNodc1.2"));
    EXPECT_FALSE(platform::RoomWrite(Dir(), "FNodc1.2", "e"));
    EXPECT_FALSE(platform::RoomWrite(Dir(), "FNodc1.2", "e"));
    EXPECT_EQ(chat.List(), std::vector<std::string>{"FNodc1.2"});
    EXPECT_FALSE(platform::RoomRead(Dir(), "FNodc1.2", 10));
    EXPECT_FALSE(platform::RoomFileExists(Dir(), "FNodc1.2"));
}

TEST_F(SharedRoomFiles, ALinkUnderARoomFileNameIsReplacedNeverFollowed) {
    Plant("FNODC1.2");
    EXPECT_FALSE(platform::RoomRead(Dir(), "FNodc1.2", 4096)) << "read through a link";
    EXPECT_FALSE(platform::RoomFileExists(Dir(), "FNodc1.2"));
    EXPECT_TRUE(platform::RoomList(Dir(), "FNodc*.*").empty());
    ASSERT_TRUE(platform::RoomWrite(Dir(), "FNodc1.2", "\xff"));
    EXPECT_TRUE(OutsideIntact());
    EXPECT_FALSE(fs::is_symlink(chat.PathOf("FNODC1.2")));
    EXPECT_EQ(platform::RoomRead(Dir(), "FNodc1.2", 4096).value_or(""), "\xff");
}

TEST_F(SharedRoomFiles, AHardLinkToAnotherFileIsNotRead) {
    // Both on /dev/shm: a hard link is possible.
    fs::create_hard_link(Outside(), chat.PathOf("ONNOW5.DAT"));
    EXPECT_FALSE(platform::RoomRead(Dir(), "ONNOW5.DAT", 4096));
    EXPECT_EQ(platform::AliveTest(Dir(), "ONNOW5.DAT").state, platform::AliveState::kMissing);
}

TEST_F(SharedRoomFiles, AFifoNeitherBlocksNorIsRead) {
    ASSERT_EQ(::mkfifo(chat.PathOf("FNODC2.1").c_str(), 0666), 0);
    auto read = std::async(std::launch::async, [&] {
        bool got = platform::RoomRead(Dir(), "FNodc2.1", 4096).has_value();
        bool text = platform::DosReadFile(Dir() + "FNodc2.1").has_value();
        bool probe = platform::AliveTest(Dir(), "FNodc2.1").state != platform::AliveState::kMissing;
        return got || text || probe;
    });
    if (read.wait_for(std::chrono::seconds(30)) != std::future_status::ready) {
        // Let the stuck open go, so the test ends with its failure.
        int fd = ::open(chat.PathOf("FNODC2.1").c_str(), O_WRONLY);
        ADD_FAILURE() << "opening a FIFO blocked";
        read.wait();
        ::close(fd);
        return;
    }
    EXPECT_FALSE(read.get());
    EXPECT_TRUE(platform::RoomList(Dir(), "FNodc*.*").empty());
}

TEST_F(SharedRoomFiles, ReadsStopAtTheirBound) {
    chat.WriteFile("DB1.2", std::string(1 << 20, 'x'));
    EXPECT_EQ(platform::RoomRead(Dir(), "DB1.2", 1000).value_or("").size(), 1000u);
}

TEST_F(SharedRoomFiles, ADirectoryUnderTheNameFailsWithoutTouchingTheDirectory) {
    fs::create_directory(chat.PathOf("FNODC1.2"));
    // Nothing created and deleted again: the directory is not even modified,
    // so nodes waiting for a change in it are not woken.
    struct stat before, after;
    ASSERT_EQ(::stat(chat.Path().c_str(), &before), 0);
    EXPECT_FALSE(platform::RoomWrite(Dir(), "FNodc1.2", "x"));
    EXPECT_FALSE(platform::DosWriteFile(Dir() + "FNodc1.2", "x"));
    platform::AliveHold hold;
    EXPECT_FALSE(platform::AliveWrite(Dir(), "FNodc1.2", "x", hold));
    ASSERT_EQ(::stat(chat.Path().c_str(), &after), 0);
    EXPECT_EQ(before.st_mtim.tv_sec, after.st_mtim.tv_sec);
    EXPECT_EQ(before.st_mtim.tv_nsec, after.st_mtim.tv_nsec);
    EXPECT_EQ(chat.List(), std::vector<std::string>{"FNODC1.2"});
    EXPECT_FALSE(platform::RoomRead(Dir(), "FNodc1.2", 10));
}

TEST_F(SharedRoomFiles, ListingsHoldOnlyRegularFilesOfTheirOwnName) {
    chat.WriteFile("ONNOW1.DAT", "x");
    Plant("ONNOW2.DAT");
    fs::create_directory(chat.PathOf("ONNOW3.DAT"));
    ASSERT_EQ(::mkfifo(chat.PathOf("ONNOW4.DAT").c_str(), 0666), 0);
    chat.WriteFile(".ONNOW5.DAT.abc", "x");
    EXPECT_EQ(platform::RoomList(Dir(), "onnow*.dat"), std::vector<std::string>{"ONNOW1.DAT"});
}

// ---- The lock that marks a node as alive ----

TEST_F(SharedRoomFiles, AHeldFileIsSeenHeldUntilReleased) {
    platform::AliveHold hold;
    ASSERT_TRUE(platform::AliveWrite(Dir(), "onnow1.dat", "A on node 1\r\n50\r\n", hold));
    EXPECT_EQ(platform::RoomRead(Dir(), "ONNOW1.DAT", 100).value_or(""), "A on node 1\r\n50\r\n");
    // Reading it (as the own scan may) does not drop the lock.
    EXPECT_EQ(platform::AliveTest(Dir(), "ONNOW1.DAT").state, platform::AliveState::kHeld);
    EXPECT_TRUE(platform::AliveInPlace(Dir(), "ONNOW1.DAT", hold));
    EXPECT_FALSE(platform::AliveDeleteUnheld(Dir(), "ONNOW1.DAT", platform::AliveTest(Dir(), "ONNOW1.DAT")));
    platform::AliveRelease(hold);
    platform::AliveProbe probe = platform::AliveTest(Dir(), "ONNOW1.DAT");
    EXPECT_EQ(probe.state, platform::AliveState::kUnheld);
    EXPECT_TRUE(platform::AliveDeleteUnheld(Dir(), "ONNOW1.DAT", probe));
    EXPECT_TRUE(chat.List().empty());
}

TEST_F(SharedRoomFiles, AProcessKilledWithSigkillHoldsNothing) {
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        platform::AliveHold hold;
        bool ok = platform::AliveWrite(Dir(), "ONNOW7.DAT", "B on node 7\r\n", hold);
        char c = ok ? 'y' : 'n';
        if (::write(ready[1], &c, 1) != 1) _exit(1);
        ::pause();
        _exit(0);
    }
    char c = 0;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    ASSERT_EQ(c, 'y');
    EXPECT_EQ(platform::AliveTest(Dir(), "ONNOW7.DAT").state, platform::AliveState::kHeld);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    EXPECT_EQ(platform::AliveTest(Dir(), "ONNOW7.DAT").state, platform::AliveState::kUnheld);
}

// A rewritten file is locked before it is in place: a node watching it
// never sees it unheld.
TEST_F(SharedRoomFiles, ARewrittenHeldFileIsNeverSeenUnheld) {
    platform::AliveHold hold;
    ASSERT_TRUE(platform::AliveWrite(Dir(), "ONNOW1.DAT", "first\r\n", hold));
    std::atomic<bool> stop{false};
    std::atomic<int> unheld{0}, probes{0};
    std::thread watcher([&] {
        while (!stop) {
            platform::AliveState s = platform::AliveTest(Dir(), "ONNOW1.DAT").state;
            if (s == platform::AliveState::kUnheld) ++unheld;
            ++probes;
        }
    });
    for (int i = 0; i < 300; ++i) ASSERT_TRUE(platform::AliveWrite(Dir(), "ONNOW1.DAT", "again\r\n", hold));
    while (probes < 100) std::this_thread::yield();
    stop = true;
    watcher.join();
    EXPECT_EQ(unheld, 0);
    EXPECT_EQ(chat.List(), std::vector<std::string>{"ONNOW1.DAT"});
}

TEST_F(SharedRoomFiles, AHoldKnowsWhenItsFileIsGoneOrReplaced) {
    platform::AliveHold hold;
    ASSERT_TRUE(platform::AliveWrite(Dir(), "ONNOW1.DAT", "A\r\n", hold));
    ASSERT_TRUE(platform::AliveInPlace(Dir(), "onnow1.dat", hold));
    ASSERT_TRUE(platform::RoomWrite(Dir(), "ONNOW1.DAT", "someone else\r\n"));
    EXPECT_FALSE(platform::AliveInPlace(Dir(), "ONNOW1.DAT", hold));
    // The replacement is nobody's: a probe taken before it was replaced again
    // no longer names it, so it is not deleted on that probe's word.
    platform::AliveProbe probe = platform::AliveTest(Dir(), "ONNOW1.DAT");
    EXPECT_EQ(probe.state, platform::AliveState::kUnheld);
    ASSERT_TRUE(platform::AliveWrite(Dir(), "ONNOW1.DAT", "A\r\n", hold));
    EXPECT_FALSE(platform::AliveDeleteUnheld(Dir(), "ONNOW1.DAT", probe));
    EXPECT_TRUE(platform::AliveInPlace(Dir(), "ONNOW1.DAT", hold));
    fs::remove(chat.PathOf("ONNOW1.DAT"));
    EXPECT_FALSE(platform::AliveInPlace(Dir(), "ONNOW1.DAT", hold));
    EXPECT_EQ(platform::AliveTest(Dir(), "ONNOW1.DAT").state, platform::AliveState::kMissing);
}

// Where a lock cannot be seen (through another mount), the time stamp a
// holder moves shows it alive: a file touched since a probe is not deleted
// on that probe's word.
TEST_F(SharedRoomFiles, AHeldFilesTimeStampMovesAndATouchedFileIsNoGhost) {
    platform::AliveHold hold;
    ASSERT_TRUE(platform::AliveWrite(Dir(), "ONNOW1.DAT", "A\r\n", hold));
    const int64_t before = platform::AliveTest(Dir(), "ONNOW1.DAT").stampNs;
    std::this_thread::sleep_for(std::chrono::milliseconds(platform::kAliveRefreshMs + 50));
    platform::AliveRefresh();
    EXPECT_GT(platform::AliveTest(Dir(), "ONNOW1.DAT").stampNs, before);

    chat.WriteFile("ONNOW2.DAT", "B\r\n");
    platform::AliveProbe probe = platform::AliveTest(Dir(), "ONNOW2.DAT");
    ASSERT_EQ(probe.state, platform::AliveState::kUnheld);
    struct timespec later[2] = {{0, UTIME_OMIT}, {probe.stampNs / 1000000000 + 5, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, chat.PathOf("ONNOW2.DAT").c_str(), later, 0), 0);
    EXPECT_FALSE(platform::AliveDeleteUnheld(Dir(), "ONNOW2.DAT", probe));
    EXPECT_TRUE(platform::AliveDeleteUnheld(Dir(), "ONNOW2.DAT", platform::AliveTest(Dir(), "ONNOW2.DAT")));
}

TEST_F(SharedRoomFiles, ALinkUnderAPresenceNameIsNeitherHeldNorDeletedThrough) {
    Plant("ONNOW3.DAT");
    EXPECT_EQ(platform::AliveTest(Dir(), "ONNOW3.DAT").state, platform::AliveState::kMissing);
    platform::AliveHold hold;
    ASSERT_TRUE(platform::AliveWrite(Dir(), "ONNOW3.DAT", "C\r\n", hold));
    EXPECT_TRUE(OutsideIntact());
    EXPECT_FALSE(fs::is_symlink(chat.PathOf("ONNOW3.DAT")));
}

}  // namespace
