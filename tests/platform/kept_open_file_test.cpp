// The files kept open between uses (the mailboxes): written in place only
// in the directory the change watch trusts and only over their whole
// content, and let go as soon as the watch tells that another file may be
// under the name, so a link, a FIFO or another file put there in its
// place is never read or written through the old descriptor.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "platform/event_wait.h"
#include "platform/kept_open_file.h"
#include "tests/support/door_dir.h"

namespace fs = std::filesystem;

namespace {

constexpr char kSecret[] = "secret content that must stay as it is\n";

class KeptOpenFiles : public testing::Test {
public:
    void SetUp() override {
        platform::EventSetCallerFd(-1);
        outside.WriteFile("target", kSecret);
        chat.WriteFile("FNODC1.2", "\xff");
    }
    void TearDown() override { platform::EventWatchDirectory(""); }

    void Watch() {
        platform::EventWatchDirectory(Dir());
        platform::EventCollectChanges();
    }
    std::string Dir() const { return chat.PathWithSlash(); }
    std::optional<std::string> Read() const { return platform::KeptOpenRead(Dir(), "FNODC1.2", 4096); }
    bool Write(std::string_view bytes) const { return platform::KeptOpenWrite(Dir(), "FNODC1.2", bytes); }
    ino_t Inode() const {
        struct stat st;
        return ::lstat(chat.PathOf("FNODC1.2").c_str(), &st) == 0 ? st.st_ino : 0;
    }

    support::TempDir chat = support::MakeChatDir();
    support::TempDir outside = support::MakeChatDir();
};

TEST_F(KeptOpenFiles, OnlyAWatchedDirectorysFilesAreWrittenInPlace) {
    // No watch: every write replaces the file, as any room file's does.
    EXPECT_EQ(Read(), "\xff");
    EXPECT_EQ(platform::KeptOpenCount(), 0u);
    ino_t before = Inode();
    EXPECT_TRUE(Write("a"));
    EXPECT_NE(Inode(), before);

    Watch();
    EXPECT_EQ(Read(), "a");
    EXPECT_EQ(platform::KeptOpenCount(), 1u);
    before = Inode();
    EXPECT_TRUE(Write("b"));
    EXPECT_EQ(Inode(), before);
    EXPECT_EQ(chat.ReadFile("FNODC1.2"), "b");
    EXPECT_EQ(Read(), "b");

    // Content of another length is replaced whole: nothing of the old stays.
    before = Inode();
    EXPECT_TRUE(Write("cd"));
    EXPECT_NE(Inode(), before);
    EXPECT_EQ(chat.ReadFile("FNODC1.2"), "cd");
    EXPECT_EQ(Read(), "cd");
    EXPECT_TRUE(Write("e"));
    EXPECT_EQ(chat.ReadFile("FNODC1.2"), "e");

    platform::EventWatchDirectory("");
    EXPECT_EQ(platform::KeptOpenCount(), 0u);
}

TEST_F(KeptOpenFiles, AnotherFileUnderTheNameIsSeenOnceItsChangeIsRead) {
    struct Case {
        const char* name;
        std::function<void(KeptOpenFiles&)> replace;
        std::optional<std::string> read;  // what a read gives afterwards
    };
    const Case cases[] = {
        {"renamed over",
         [](KeptOpenFiles& t) {
             t.chat.WriteFile("new", "n");
             fs::rename(t.chat.PathOf("new"), t.chat.PathOf("FNODC1.2"));
         },
         "n"},
        {"deleted", [](KeptOpenFiles& t) { fs::remove(t.chat.PathOf("FNODC1.2")); }, std::nullopt},
        {"moved away",
         [](KeptOpenFiles& t) { fs::rename(t.chat.PathOf("FNODC1.2"), t.chat.PathOf("elsewhere")); },
         std::nullopt},
        {"a link to a secret",
         [](KeptOpenFiles& t) {
             fs::create_symlink(t.outside.PathOf("target"), t.chat.PathOf("link"));
             fs::rename(t.chat.PathOf("link"), t.chat.PathOf("FNODC1.2"));
         },
         std::nullopt},
        {"a hard link to a secret",
         [](KeptOpenFiles& t) {
             fs::create_hard_link(t.outside.PathOf("target"), t.chat.PathOf("hard"));
             fs::rename(t.chat.PathOf("hard"), t.chat.PathOf("FNODC1.2"));
         },
         std::nullopt},
        {"linked under another name",
         [](KeptOpenFiles& t) { fs::create_hard_link(t.chat.PathOf("FNODC1.2"), t.chat.PathOf("second")); },
         std::nullopt},
        {"a FIFO",
         [](KeptOpenFiles& t) {
             ASSERT_EQ(::mkfifo(t.chat.PathOf("fifo").c_str(), 0666), 0);
             fs::rename(t.chat.PathOf("fifo"), t.chat.PathOf("FNODC1.2"));
         },
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(chat.Path());
        fs::create_directories(chat.Path());
        chat.WriteFile("FNODC1.2", "\xff");
        Watch();
        ASSERT_EQ(Read(), "\xff");
        ASSERT_EQ(platform::KeptOpenCount(), 1u);
        c.replace(*this);
        platform::EventCollectChanges();
        EXPECT_EQ(platform::KeptOpenCount(), 0u);
        EXPECT_EQ(Read(), c.read);
        Write("w");
        EXPECT_EQ(outside.ReadFile("target"), std::string(kSecret));
        if (c.read) {
            EXPECT_EQ(chat.ReadFile("FNODC1.2"), "w");
        }
        // Nor through the other name of a file linked elsewhere.
        if (fs::exists(chat.PathOf("second"))) {
            EXPECT_EQ(chat.ReadFile("second"), "\xff");
        }
        fs::remove_all(chat.PathOf("elsewhere"));
        fs::remove_all(chat.PathOf("second"));
    }
}

}  // namespace
