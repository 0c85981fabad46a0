// Writing the control file: the fixed order of the lines, each line's
// condition, and a failed save that leaves the old file as it was.
#include "setup/write_setup.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#include <sys/resource.h>

#include <gtest/gtest.h>

#include <map>

#include "setup/read_setup.h"
#include "tests/support/door_dir.h"
#include "tests/support/door_process.h"

namespace setup {
namespace {

using support::DosLines;
using support::Escaped;

SetupFields Fields(const std::map<Field, std::string>& values) {
    SetupFields f;
    for (const auto& [field, text] : values) f[field] = text;
    return f;
}

// The lines written for empty fields, in order, as a base for the cases.
const std::vector<std::string> kEmpty = {"Sysopfirst ",     "SysopLast ", "BBSName  BBS", ";MONO",
                                         "BBSTYPE UNKNOWN", "SYSSEC ",    "LOCKBAUD ",    ";port1",
                                         ";port2",          ";port3",     ";port4",       ";MAXTIME",
                                         "Status OFF",      ";Statfore",  ";Statback",    ";Color1"};

TEST(WriteSetup, EveryLineInItsOrder) {
    SetupFields f = Fields({{Field::SysopFirst, "Norvel         "},
                            {Field::SysopLast, "Quillan"},
                            {Field::BbsName, "Zenkor Class "},
                            {Field::PauseCode, "@P@"},
                            {Field::Mono, "Y"},
                            {Field::BbsType, "QUICK"},
                            {Field::ComPort, "2"},
                            {Field::Fossil, "Y"},
                            {Field::XFossil, "Y"},
                            {Field::LockBaud, "38400   "},
                            {Field::Port1, "02E8 4"},
                            {Field::Port2, "0"},
                            {Field::Port3, "03E8 4"},
                            {Field::MaxTime, "60"},
                            {Field::Status, "Y"},
                            {Field::StatFore, "14  "},
                            {Field::StatBack, "4"},
                            {Field::Color1, "Y"},
                            {Field::Bulletin, "C:\\B.TXT"},
                            {Field::BullAnsi, "/bbs/b.ans"},
                            {Field::BullErip, "b.rip"},
                            {Field::RamDrive, "E:\\"},
                            {Field::SysSec, "100 "}});
    EXPECT_EQ(SetupFileText(f), DosLines({"Sysopfirst Norvel",
                                          "SysopLast Quillan",
                                          "BBSName Zenkor Class BBS",
                                          "Pausecode @P@",
                                          "MONO",
                                          "BBSTYPE QUICK",
                                          "Comport 2",
                                          "Fossil",
                                          "SYSSEC 100",
                                          "Xfossil",
                                          "LOCKBAUD 38400",
                                          "PORT1 02E8 4",
                                          ";port2",
                                          "PORT3 03E8 4",
                                          ";port4",
                                          "Maxtime 60",
                                          "Status ON",
                                          "Statfore 14",
                                          "Statback 4",
                                          "Color1",
                                          "BULLETIN C:\\B.TXT",
                                          "BULLANSI /bbs/b.ans",
                                          "EXTRA E:\\"}));
}

struct LineCase {
    const char* name;
    std::map<Field, std::string> fields;
    std::vector<std::string> lines;  // the whole file
};

TEST(WriteSetup, ConditionsOfTheLines) {
    auto with = [](std::vector<std::string> lines, size_t at, const std::string& line) {
        lines[at] = line;
        return lines;
    };
    auto plus = [](std::vector<std::string> lines, size_t at, const std::string& line) {
        lines.insert(lines.begin() + static_cast<long>(at), line);
        return lines;
    };
    const LineCase cases[] = {
        {"empty fields", {}, kEmpty},
        {"a name holding BBS is kept",
         {{Field::BbsName, "BBS of Zed"}},
         with(kEmpty, 2, "BBSName BBS of Zed")},
        {"a blank pause code writes nothing", {{Field::PauseCode, " "}}, kEmpty},
        {"a pause code of blanks writes nothing", {{Field::PauseCode, "   "}}, kEmpty},
        {"COM port 0 writes nothing", {{Field::ComPort, "0"}}, kEmpty},
        {"COM port sorting before 0 writes nothing", {{Field::ComPort, "-1"}}, kEmpty},
        {"COM port after 0 as text", {{Field::ComPort, "00"}}, plus(kEmpty, 5, "Comport 00")},
        {"locked baud 0 writes nothing",
         {{Field::LockBaud, "0"}},
         [&] {
             std::vector<std::string> l = kEmpty;
             l.erase(l.begin() + 6);
             return l;
         }()},
        {"a lower-case listed type is written as listed",
         {{Field::BbsType, "doorsys "}},
         with(kEmpty, 4, "BBSTYPE DOORSYS")},
        {"WC30 and LOCAL are kept, as the door reads them",
         {{Field::BbsType, "wc30"}},
         with(kEmpty, 4, "BBSTYPE WC30")},
        {"LOCAL is kept", {{Field::BbsType, "LOCAL"}}, with(kEmpty, 4, "BBSTYPE LOCAL")},
        {"any other type is written as read",
         {{Field::BbsType, "DOORSYS x"}},
         with(kEmpty, 4, "BBSTYPE DOORSYS x")},
        {"DOOR32 is a type the door reads", {{Field::BbsType, "door32"}}, with(kEmpty, 4, "BBSTYPE DOOR32")},
        {"maxtime 0 is the comment", {{Field::MaxTime, "0"}}, kEmpty},
        {"a status colour that is no number writes no line",
         {{Field::StatFore, "red"}},
         [&] {
             std::vector<std::string> l = kEmpty;
             l.erase(l.begin() + 13);
             return l;
         }()},
        {"a hex status colour is a number", {{Field::StatBack, "$E"}}, with(kEmpty, 14, "Statback $E")},
        {"status OFF from the file", {{Field::Status, "OFF"}}, kEmpty},
        {"a relative chat directory is no EXTRA line", {{Field::RamDrive, "chat/"}}, kEmpty},
        {"a Linux chat directory is",
         {{Field::RamDrive, "/dev/shm/parlour/  "}},
         plus(kEmpty, 16, "EXTRA /dev/shm/parlour/")},
        {"a blank before the slash is not", {{Field::RamDrive, " /dev/shm/"}}, kEmpty},
        {"a DOS drive is", {{Field::RamDrive, "e:"}}, plus(kEmpty, 16, "EXTRA e:")},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(support::Escaped(SetupFileText(Fields(c.fields))), support::Escaped(DosLines(c.lines)));
    }
}

// What is written reads back as the same settings, but for the two known
// exceptions: the BBS name loses its BBS word, and a blank pause code is gone.
TEST(WriteSetup, ReadsBackAsWritten) {
    SetupFields f = Fields({{Field::SysopFirst, "Norvel"},
                            {Field::SysopLast, "Quillan"},
                            {Field::BbsName, "Zenkor Class"},
                            {Field::PauseCode, "@P@"},
                            {Field::Mono, "N"},
                            {Field::BbsType, "TRIBBS"},
                            {Field::ComPort, "3"},
                            {Field::Fossil, "Y"},
                            {Field::XFossil, "Y"},
                            {Field::LockBaud, "57600"},
                            {Field::Port1, "02E8 4"},
                            {Field::Port2, "02F8 3"},
                            {Field::Port3, "03E8 4"},
                            {Field::Port4, "02E8 3"},
                            {Field::MaxTime, "90"},
                            {Field::Status, "Y"},
                            {Field::StatFore, "15"},
                            {Field::StatBack, "1"},
                            {Field::Color1, "Y"},
                            {Field::Bulletin, "C:\\B.TXT"},
                            {Field::BullAnsi, "C:\\B.ANS"},
                            {Field::BullErip, "C:\\B.RIP"},
                            {Field::RamDrive, "/dev/shm/x/"},
                            {Field::SysSec, "255"}});
    SetupFields back;
    ReadSetupText(SetupFileText(f), back);
    SetupFields expected = f;
    expected[Field::BbsName] = "Zenkor Class ";
    for (size_t i = 0; i < kFieldCount; ++i) EXPECT_EQ(back.text[i], expected.text[i]) << "field " << i;
    EXPECT_EQ(SetupFileText(back), SetupFileText(f));
}

TEST(WriteSetup, TheFieldKeepsTheBbsWordItWasGiven) {
    support::TempDir dir("/tmp/doorcfg-write-XXXXXX");
    SetupFields f = Fields({{Field::BbsName, "Zenkor Class  "}});
    ASSERT_TRUE(WriteSetupFile(dir.PathOf("PARLOUR.CTL"), f));
    EXPECT_EQ(f[Field::BbsName], "Zenkor Class BBS");
    EXPECT_EQ(dir.ReadFile("PARLOUR.CTL"), SetupFileText(f));
}

// Comments, blank lines and keywords doorcfg has no setting for go back
// after the line they followed, in their order; the settings' own lines in
// the writer's order.
TEST(WriteSetup, OtherLinesStayWhereTheyWere) {
    SetupFields f;
    ReadSetupText(DosLines({"; made by hand", "", "SYSSEC 100", "UTF8", "USEALIAS", "BBSTYPE door32",
                            "; chat files", "EXTRA /dev/shm/parlour/", "COLOR", "Sysopfirst Norvel"}),
                  f);
    EXPECT_EQ(Escaped(SetupFileText(f)), Escaped(DosLines({"; made by hand",
                                                           "",
                                                           "Sysopfirst Norvel",
                                                           "SysopLast ",
                                                           "BBSName  BBS",
                                                           ";MONO",
                                                           "BBSTYPE DOOR32",
                                                           "; chat files",
                                                           "SYSSEC 100",
                                                           "UTF8",
                                                           "USEALIAS",
                                                           "LOCKBAUD ",
                                                           ";port1",
                                                           ";port2",
                                                           ";port3",
                                                           ";port4",
                                                           ";MAXTIME",
                                                           "Status ON",
                                                           ";Statfore",
                                                           ";Statback",
                                                           ";Color1",
                                                           "EXTRA /dev/shm/parlour/",
                                                           "COLOR"})));
}

// A control file shared by several door directories through a symbolic
// link: the link stays, its target gets the settings and keeps its mode
// (and, where the test may change it, its owner).
TEST(WriteSetup, ALinkIsWrittenThroughToItsTarget) {
    support::TempDir dir("/tmp/doorcfg-write-XXXXXX");
    dir.WriteFile("SHARED/MAIN.CTL", "SYSSEC 1\r\n");
    const std::string target = dir.PathOf("SHARED/MAIN.CTL");
    ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::chown(target.c_str(), 4321, 4322), 0);
    }
    ASSERT_EQ(::symlink("SHARED/MAIN.CTL", dir.PathOf("PARLOUR.CTL").c_str()), 0);
    SetupFields f = Fields({{Field::SysSec, "2"}});
    SaveFailure why;
    ASSERT_TRUE(WriteSetupFile(dir.PathOf("PARLOUR.CTL"), f, &why)) << why.path << ": " << why.reason;
    struct stat link, st;
    ASSERT_EQ(::lstat(dir.PathOf("PARLOUR.CTL").c_str(), &link), 0);
    EXPECT_TRUE(S_ISLNK(link.st_mode));
    EXPECT_EQ(dir.ReadFile("SHARED/MAIN.CTL"), SetupFileText(f));
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    if (root) {
        EXPECT_EQ(st.st_uid, 4321u);
        EXPECT_EQ(st.st_gid, 4322u);
    }
    EXPECT_EQ(dir.List(), (std::vector<std::string>{"PARLOUR.CTL", "SHARED"}));
    // A link whose target is not there yet: the target is made, the link stays.
    ASSERT_EQ(::symlink("SHARED/NEW.CTL", dir.PathOf("OTHER.CTL").c_str()), 0);
    ASSERT_TRUE(WriteSetupFile(dir.PathOf("OTHER.CTL"), f));
    EXPECT_EQ(dir.ReadFile("SHARED/NEW.CTL"), SetupFileText(f));
    ASSERT_EQ(::lstat(dir.PathOf("OTHER.CTL").c_str(), &link), 0);
    EXPECT_TRUE(S_ISLNK(link.st_mode));
}

// A write that fails halfway (here: the file-size limit) leaves the old file whole.
TEST(WriteSetup, AFailedSaveLeavesTheOldFile) {
    support::TempDir dir("/tmp/doorcfg-write-XXXXXX");
    dir.WriteFile("PARLOUR.CTL", "SYSSEC 1\r\n");
    struct rlimit before;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    struct rlimit small = before;
    small.rlim_cur = 16;
    auto oldHandler = signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    SetupFields f = Fields({{Field::SysSec, "2"}});
    const bool saved = WriteSetupFile(dir.PathOf("PARLOUR.CTL"), f);
    setrlimit(RLIMIT_FSIZE, &before);
    signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(saved);
    EXPECT_EQ(dir.ReadFile("PARLOUR.CTL"), "SYSSEC 1\r\n");
    // Why, for the sysop: the path and the system's reason.
    SaveFailure why;
    EXPECT_FALSE(WriteSetupFile(dir.PathOf("NO/SUCH/DIR/PARLOUR.CTL"), f, &why));
    EXPECT_EQ(why.reason, "No such file or directory");
    EXPECT_TRUE(why.path.ends_with("/NO/SUCH/DIR/PARLOUR.CTL")) << why.path;
    EXPECT_EQ(dir.List(), std::vector<std::string>{"PARLOUR.CTL"});
}

}  // namespace
}  // namespace setup
