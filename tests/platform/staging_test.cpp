// The staging directory in a shared directory: made new and private, a
// leftover of this user's own cleared first, anything else refused without
// touching what it points to; the copy exclusive, whole and dated as its
// source; both gone again after removal.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "platform/staging.h"

namespace fs = std::filesystem;

namespace {

class Staging : public testing::Test {
protected:
    void SetUp() override {
        char shared[] = "/dev/shm/parlour-staging-XXXXXX";
        char door[] = "/tmp/parlour-door-XXXXXX";
        ASSERT_NE(::mkdtemp(shared), nullptr);
        ASSERT_NE(::mkdtemp(door), nullptr);
        chat = shared;
        doorDir = door;
        Write(doorDir + "/LOGO2.ICN", std::string(5000, 'x') + "end");
        // An old date, as a file shipped long ago has.
        struct timespec times[2] = {{1000000000, 0}, {800000000, 0}};
        ::utimensat(AT_FDCWD, (doorDir + "/LOGO2.ICN").c_str(), times, 0);
    }
    void TearDown() override {
        fs::remove_all(chat);
        fs::remove_all(doorDir);
    }
    static void Write(const std::string& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    }
    std::string chat, doorDir;
};

TEST_F(Staging, ANewPrivateDirectoryHoldsAnExactCopyWithTheSourcesDate) {
    std::optional<platform::StagingDir> dir = platform::StagingCreate(chat + "/node3");
    ASSERT_TRUE(dir);
    EXPECT_EQ(dir->path, chat + "/NODE3");
    struct stat st {};
    ASSERT_EQ(::lstat(dir->path.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 077, 0u) << "open to others";
    ASSERT_TRUE(platform::StagingCopyIn(*dir, doorDir + "/logo2.icn", "logo2.icn", 2048));
    const std::string copy = platform::StagingCopyPath(*dir);
    EXPECT_EQ(copy, chat + "/NODE3/logo2.icn");  // the name as given, for the program that sends it
    EXPECT_EQ(Read(copy), Read(doorDir + "/LOGO2.ICN"));
    ASSERT_EQ(::stat(copy.c_str(), &st), 0);
    EXPECT_EQ(st.st_mtime, 800000000);
    // One copy per directory.
    EXPECT_FALSE(platform::StagingCopyIn(*dir, doorDir + "/LOGO2.ICN", "LOGO2.ICN", 2048));
    platform::StagingRemove(*dir);
    platform::StagingRemove(*dir);
    EXPECT_TRUE(fs::is_empty(chat));
}

TEST_F(Staging, ALeftoverOfOurOwnIsClearedAndMadeNew) {
    fs::create_directory(chat + "/node3");  // any case: DOS names
    Write(chat + "/node3/OLD.ICN", "old");
    fs::create_symlink(doorDir + "/LOGO2.ICN", chat + "/node3/LINK.ICN");
    std::optional<platform::StagingDir> dir = platform::StagingCreate(chat + "/NODE3");
    ASSERT_TRUE(dir);
    EXPECT_TRUE(fs::is_empty(dir->path));
    // The link went, not what it pointed to.
    EXPECT_EQ(Read(doorDir + "/LOGO2.ICN").size(), 5003u);
    platform::StagingRemove(*dir);
}

TEST_F(Staging, AnythingElseOfThatNameIsRefusedAndLeftAlone) {
    struct Planted {
        const char* what;
        std::function<void(const std::string&)> plant;
    };
    const std::string victim = doorDir + "/victim";
    const Planted cases[] = {
        {"a link to a directory", [&](const std::string& at) { fs::create_directory_symlink(victim, at); }},
        {"a file", [&](const std::string& at) { Write(at, "not a directory"); }},
        {"a directory holding a directory",
         [&](const std::string& at) { fs::create_directories(at + "/SUB"); }},
    };
    for (const Planted& c : cases) {
        SCOPED_TRACE(c.what);
        fs::create_directories(victim);
        Write(victim + "/KEEP.TXT", "keep");
        const std::string at = chat + "/NODE3";
        c.plant(at);
        EXPECT_FALSE(platform::StagingCreate(at));
        EXPECT_TRUE(fs::exists(fs::symlink_status(at)));
        EXPECT_EQ(Read(victim + "/KEEP.TXT"), "keep");
        EXPECT_EQ(fs::directory_iterator(victim) == fs::directory_iterator(), false);
        fs::remove_all(at);
        fs::remove_all(victim);
    }
}

TEST_F(Staging, ASourceThatCannotBeReadLeavesNoCopy) {
    std::optional<platform::StagingDir> dir = platform::StagingCreate(chat + "/NODE4");
    ASSERT_TRUE(dir);
    EXPECT_FALSE(platform::StagingCopyIn(*dir, doorDir + "/MISSING.WAV", "MISSING.WAV", 2048));
    EXPECT_EQ(platform::StagingCopyPath(*dir), "");
    EXPECT_TRUE(fs::is_empty(dir->path));
    for (const char* bad : {"", ".", "..", "a/b"})
        EXPECT_FALSE(platform::StagingCopyIn(*dir, doorDir + "/LOGO2.ICN", bad, 2048)) << bad;
    platform::StagingRemove(*dir);
    EXPECT_TRUE(fs::is_empty(chat));
}

}  // namespace
