// DOS file names on Linux: case-insensitive resolution, upper-case
// creation, both separators, drive mapping, wildcard listing, and whole-file
// replacement that no reader sees half done.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/dos_file.h"
#include "platform/dos_name.h"
#include "platform/text_file.h"

namespace fs = std::filesystem;

namespace {

// Gives each test its own empty directory on the RAM disk. Tests put files there with exact names
// through Make, act on them through the platform calls in some other case, and compare the real
// names with OnDisk.
class DosFiles : public testing::Test {
protected:
    void SetUp() override {
        // A writable array, since mkdtemp replaces the X characters in place with the name it
        // made.
        char pattern[] = "/dev/shm/parlour-dos-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir = pattern;
    }
    // The environment belongs to the whole process, so a drive mapping left set would reach the
    // tests that run later.
    void TearDown() override {
        fs::remove_all(dir);
        ::unsetenv("PARLOUR_DRIVE_E");
    }
    std::string In(const std::string& name) const { return dir + "/" + name; }
    // Writes with the standard library, so the name keeps the case given and no DOS rule touches
    // it. The parent directory must already exist.
    void Make(const std::string& name, const std::string& bytes = "x") const {
        std::ofstream(In(name), std::ios::binary) << bytes;
    }
    // Lists directories and hidden files too, so a leftover temporary file would show up in a
    // comparison. Sorted because directory iteration has no fixed order.
    std::vector<std::string> OnDisk() const {
        std::vector<std::string> names;
        for (auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }
    std::string dir;
};

TEST_F(DosFiles, CreatedNamesAreUpperCaseAndFoundInAnyCase) {
    ASSERT_TRUE(platform::DosWriteFile(In("incom.dat"), "1\r\n"));
    EXPECT_EQ(OnDisk(), std::vector<std::string>{"INCOM.DAT"});
    EXPECT_TRUE(platform::DosFileReadable(In("INCOM.dat")));
    // A failed read becomes an empty string, which fails the comparison instead of throwing.
    EXPECT_EQ(platform::DosReadFile(In("Incom.Dat")).value_or(""), "1\r\n");
    EXPECT_EQ(platform::DosFindFiles(In("*.dat")), std::vector<std::string>{"INCOM.DAT"});
    EXPECT_TRUE(platform::DosDeleteFile(In("incom.dat")));
    EXPECT_TRUE(OnDisk().empty());
}

TEST_F(DosFiles, ExistingNamesKeepTheirCaseOnDisk) {
    Make("door.sys", "lower");
    ASSERT_TRUE(platform::DosWriteFile(In("DOOR.SYS"), "replaced"));
    EXPECT_EQ(OnDisk(), std::vector<std::string>{"door.sys"});
    EXPECT_EQ(platform::DosReadFile(In("Door.Sys")).value_or(""), "replaced");
    // Listed in upper case, as a DOS directory search gives it.
    EXPECT_EQ(platform::DosFindFiles(In("DOOR.*")), std::vector<std::string>{"DOOR.SYS"});
}

TEST_F(DosFiles, BothSeparatorsAndDirectoriesInAnyCase) {
    fs::create_directories(In("Node3/Drop"));
    std::ofstream(In("Node3/Drop/chain.txt")) << "c";
    // The path mixes separators: slashes from the scratch directory, then backslashes, with every
    // later part in the wrong case.
    std::string dosName = dir + "\\NODE3\\DROP\\CHAIN.TXT";
    EXPECT_TRUE(platform::DosFileReadable(dosName));
    EXPECT_TRUE(platform::DosDirExists(dir + "/node3/drop/"));
    // A new file in an existing directory of another case.
    ASSERT_TRUE(platform::DosWriteFile(dir + "\\node3\\new.txt", "n"));
    // The existing directory keeps its spelling Node3; only the newly created last part is put in
    // upper case.
    EXPECT_TRUE(fs::exists(In("Node3/NEW.TXT")));
}

// Resolved directories are kept between calls; one that is removed and
// made anew in another case must be found again, not the kept name.
TEST_F(DosFiles, AKeptDirectoryThatWentIsLookedUpAfresh) {
    fs::create_directory(In("Chat"));
    Make("Chat/ONNOW1.DAT");
    const std::string file = dir + "\\CHAT\\ONNOW1.DAT";
    const std::string folder = dir + "\\CHAT\\";
    // These two lookups come first so that a directory resolved earlier can be stale by the time
    // the paths are resolved again.
    EXPECT_EQ(platform::DosResolve(file).path, In("Chat/ONNOW1.DAT"));
    // A path ending in a separator resolves to the directory itself, without the separator.
    EXPECT_EQ(platform::DosResolve(folder).path, In("Chat"));

    fs::remove_all(In("Chat"));
    fs::create_directory(In("chat"));
    Make("chat/onnow1.dat");
    const platform::DosPath again = platform::DosResolve(file);
    EXPECT_TRUE(again.exists);
    EXPECT_EQ(again.path, In("chat/onnow1.dat"));
    const platform::DosPath folderAgain = platform::DosResolve(folder);
    EXPECT_TRUE(folderAgain.exists);
    EXPECT_EQ(folderAgain.path, In("chat"));
}

TEST_F(DosFiles, DriveLettersNeedAMapping) {
    platform::DosPath unmapped = platform::DosResolve("E:\\CHAT\\ONNOW1.DAT");
    EXPECT_FALSE(unmapped.ok);
    // The error names the variable that has to be set, so the message is enough to mend the setup.
    EXPECT_NE(unmapped.error.find("PARLOUR_DRIVE_E"), std::string::npos);
    ::setenv("PARLOUR_DRIVE_E", dir.c_str(), 1);
    ASSERT_TRUE(platform::DosWriteFile("e:\\onnow1.dat", "here"));
    EXPECT_EQ(OnDisk(), std::vector<std::string>{"ONNOW1.DAT"});
    EXPECT_EQ(platform::DosFindFiles("E:\\onnow*.dat"), std::vector<std::string>{"ONNOW1.DAT"});
    // Without a separator after the colon the name is still looked up in the mapped directory.
    EXPECT_EQ(platform::DosFindFiles("E:onnow*.dat"), std::vector<std::string>{"ONNOW1.DAT"});
}

TEST_F(DosFiles, WildcardsMatchNameAndExtensionApart) {
    struct Case {
        const char* pattern;
        const char* name;
        bool match;
    };
    // A missing extension counts as empty, so "DB1.*" takes "DB1", while "NAME" without a wildcard
    // refuses "NAME.TXT". A star alone takes the extension as well, and "?" stands for one
    // character: "FNODC?.2" refuses the two digits of "FNODC12.2".
    const Case cases[] = {
        {"onnow*.dat", "ONNOW12.DAT", true},
        {"onnow*.dat", "ONNOW.DAT", true},
        {"onnow*.dat", "ONNOW1.DATX", false},
        {"onnow*.dat", "XONNOW1.DAT", false},
        {"DB1.*", "DB1.12", true},
        {"DB1.*", "DB12.1", false},
        {"DB1.*", "DB1", true},
        {"FNODC?.2", "FNODC1.2", true},
        {"FNODC?.2", "FNODC12.2", false},
        {"*.*", "ANYTHING", true},
        {"*", "A.B", true},
        {"NAME", "NAME.TXT", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::DosWildcardMatch(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
}

TEST_F(DosFiles, ListingSkipsDirectoriesAndTemporaryFiles) {
    Make("ONNOW1.DAT");
    // This name fits the pattern, so only its being a directory can keep it out of the list.
    fs::create_directory(In("ONNOW2.DAT"));
    Make(".ONNOW3.DAT.123.0.tmp");
    EXPECT_EQ(platform::DosFindFiles(In("onnow*.dat")), std::vector<std::string>{"ONNOW1.DAT"});
    EXPECT_FALSE(platform::DosFileReadable(In("ONNOW2.DAT")));
    EXPECT_EQ(platform::DosReadFile(In("ONNOW2.DAT")), std::nullopt);
}

TEST_F(DosFiles, AReaderNeverSeesAHalfWrittenFile) {
    // Each content is one letter repeated, so a short read or a mixture of two writes equals
    // neither string.
    const std::string a(64 * 1024, 'a'), b(64 * 1024, 'b');
    // The file must exist before the reader starts, because a failed read is counted as bad too.
    ASSERT_TRUE(platform::DosWriteFile(In("WAIT.ANS"), a));
    std::atomic<bool> stop{false};
    std::atomic<int> bad{0}, reads{0};
    std::thread reader([&] {
        while (!stop) {
            auto content = platform::DosReadFile(In("WAIT.ANS"));
            ++reads;
            if (!content || (*content != a && *content != b)) ++bad;
        }
    });
    // Even rounds write b and odd rounds write a, so each write changes the content, beginning
    // with b over the first a.
    for (int i = 0; i < 300; ++i) ASSERT_TRUE(platform::DosWriteFile(In("WAIT.ANS"), i % 2 ? a : b));
    while (reads < 50) std::this_thread::yield();
    // Set only after at least 50 reads, so the check cannot pass merely because the reader hardly
    // ran.
    stop = true;
    reader.join();
    EXPECT_EQ(bad, 0);
    // Replacing the file 300 times leaves no temporary file behind.
    EXPECT_EQ(OnDisk(), std::vector<std::string>{"WAIT.ANS"});
}

TEST_F(DosFiles, WritesIntoAMissingDirectoryFail) {
    // The missing parent is not created; the write reports failure, and a listing there is empty
    // rather than an error.
    EXPECT_FALSE(platform::DosWriteFile(In("gone/FILE.TXT"), "x"));
    EXPECT_TRUE(platform::DosFindFiles(In("gone/*.*")).empty());
    EXPECT_FALSE(platform::DosDeleteFile(In("NOTHERE.TXT")));
}

TEST_F(DosFiles, FileStampIsTheModificationTime) {
    Make("STAMP.TXT");
    // The first entry is the access time, left as it is by UTIME_OMIT; the second sets the
    // modification time.
    struct timespec times[2] = {{0, UTIME_OMIT}, {1700000000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, In("STAMP.TXT").c_str(), times, 0), 0);
    auto stamp = platform::DosFileStamp(In("stamp.txt"));
    ASSERT_TRUE(stamp);
    time_t t = 1700000000;
    // The expected values go through local time like the stamp, so the test holds in any time
    // zone. tm_year counts from 1900: 123 here, giving 2023.
    struct tm local;
    ::localtime_r(&t, &local);
    EXPECT_EQ(stamp->year, local.tm_year + 1900);
    EXPECT_EQ(stamp->minute, local.tm_min);
    EXPECT_EQ(stamp->second, local.tm_sec);
}

struct LineCase {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;
};

TEST(TextFiles, LineRulesOfTheDosRunTime) {
    // In the Ctrl-Z case the escape ends before the letter o, which is no hex digit, so the line
    // read is "tw" and all that follows is dropped. In the long line the 45 characters past 255
    // are lost, not handed on as another line.
    const LineCase cases[] = {
        {"CR LF", "one\r\ntwo\r\n", {"one", "two"}},
        {"LF only", "one\ntwo\n", {"one", "two"}},
        {"lone CR", "one\rtwo", {"one", "two"}},
        {"no final line end", "one\r\ntwo", {"one", "two"}},
        {"empty lines kept", "\r\n\r\nx", {"", "", "x"}},
        {"Ctrl-Z ends the file", "one\r\ntw\x1ao\r\nthree", {"one", "tw"}},
        {"long line cut at 255", std::string(300, 'L') + "\r\nnext", {std::string(255, 'L'), "next"}},
        {"empty file", "", {}},
    };
    for (const LineCase& c : cases) {
        platform::TextFile f = platform::TextFromBytes(c.bytes);
        std::vector<std::string> got;
        // Reused for each call; the position lives in f, and the loop ends when no line is left.
        std::string line;
        while (platform::TextReadLine(f, line)) got.push_back(line);
        EXPECT_EQ(got, c.lines) << c.name;
    }
}

TEST(TextFiles, ReadingACharacterAtTheEndGivesCtrlZ) {
    platform::TextFile f = platform::TextFromBytes("A");
    EXPECT_FALSE(platform::TextEof(f));
    EXPECT_EQ(platform::TextReadChar(f), 'A');
    EXPECT_TRUE(platform::TextEof(f));
    EXPECT_EQ(platform::TextReadChar(f), 26);
    // Reading past the end can be repeated and keeps giving 26, the Ctrl-Z code.
    EXPECT_EQ(platform::TextReadChar(f), 26);
}

}  // namespace
