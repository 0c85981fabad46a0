// The control file's first pass, read from real files.
#include <algorithm>
#include <map>
#include <sstream>

#include "door/config/keywords.h"
#include "door/io/drop/drop_types.h"
#include "tests/config/config_fixture.h"
#include "door/config/load_control.h"

namespace config_test {
namespace {

using namespace std::string_literals;
using door::FirstPassKeyword;
using door::FirstPassKeywords;

const FirstPassKeyword& Keyword(std::string_view name) {
    const FirstPassKeyword* k = door::FindFirstPassKeyword(name);
    if (!k) throw std::runtime_error("no keyword " + std::string(name));
    return *k;
}

bool ShareAField(const FirstPassKeyword& a, const FirstPassKeyword& b) {
    std::istringstream wordsA{std::string(a.field)};
    std::string fa;
    while (wordsA >> fa) {
        std::istringstream wordsB{std::string(b.field)};
        std::string fb;
        while (wordsB >> fb)
            if (fa == fb) return true;
    }
    return false;
}

// Every keyword's field still holds its value for an absent line.
void ExpectAllAbsent(std::string_view context) {
    for (const FirstPassKeyword& k : FirstPassKeywords())
        EXPECT_EQ(k.shown(), k.absent) << k.name << " after " << context;
}

TEST_F(ConfigTest, EmptyFileLeavesEveryFieldAtItsAbsentValue) {
    WriteFile("PARLOUR.CTL", "");
    // Values from an earlier run must not survive the start values.
    door::Door.SysopFirst = door::Door.SysopLast = door::Door.BbsName = "x";
    door::Door.MaxTime = 5;
    door::Door.BbsType = 9;
    door::Door.StatusOn = door::Door.LocalColour = false;
    door::Door.UseFossil = door::Door.GraphicsOneIsAnsi = true;
    door::Door.LockedBaud = 5;
    door::Door.DropDir = "X\\";
    door::Door.LocalScreenOff = door::Door.NetworkSlicing = true;
    door::Door.Utf8Caller = true;
    door::LoadControlFile("PARLOUR.CTL");
    ExpectAllAbsent("an empty file");
    EXPECT_EQ(door::Door.DropDir, "");
    EXPECT_FALSE(door::Door.LocalScreenOff);
    EXPECT_FALSE(door::Door.NetworkSlicing);
    EXPECT_EQ(door::Loader.OpenedName, "PARLOUR.CTL");
    EXPECT_FALSE(door::Loader.UsedFallback);
}

TEST_F(ConfigTest, CommentsBlankLinesAndOtherKeywordsChangeNothing) {
    WriteFile("PARLOUR.CTL",
              ";MONO\r\n ;MONO\r\nX;MONO\r\n\r\n    \r\n;port1\r\n;Statfore\r\n"
              "SYSSEC 100\r\nEXTRA E:\\CHAT\\\r\nBULLETIN C:\\B.ANS\r\nMONOCHROME\r\n"
              "\tMONO\r\nMAXTIME\t5\r\nCOLOR1X\r\n");
    door::LoadControlFile("PARLOUR.CTL");
    ExpectAllAbsent("comment and unknown lines");
}

struct LineCase {
    std::string line;
    std::string keyword;  // whose field the case looks at
    std::string shown;
};

void PrintTo(const LineCase& c, std::ostream* os) { *os << ::testing::PrintToString(c.line); }

class FirstPassLine : public ConfigTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(FirstPassLine, SetsItsFieldAndNoOther) {
    const LineCase& c = GetParam();
    WriteFile("PARLOUR.CTL", c.line + "\r\n");
    door::LoadControlFile("PARLOUR.CTL");
    const FirstPassKeyword& target = Keyword(c.keyword);
    EXPECT_EQ(target.shown(), c.shown) << "line \"" << c.line << "\"";
    for (const FirstPassKeyword& k : FirstPassKeywords()) {
        if (!ShareAField(k, target)) {
            EXPECT_EQ(k.shown(), k.absent) << k.name << " changed by \"" << c.line << "\"";
        }
    }
}

const std::string k40(40, 'n');
const std::string k90(90, 'b');

INSTANTIATE_TEST_SUITE_P(
    Keywords, FirstPassLine,
    ::testing::Values(
        LineCase{"SYSOPFIRST   Mary  Ann   ", "SYSOPFIRST", "Mary  Ann"},
        LineCase{"sysopfirst ann", "SYSOPFIRST", "ann"},
        LineCase{"Sysopfirst " + k40, "SYSOPFIRST", k40.substr(0, 30)},
        LineCase{"SYSOPFIRST", "SYSOPFIRST", ""}, LineCase{"SYSOPFIRST Ann\tLee", "SYSOPFIRST", "Ann\tLee"},
        LineCase{"SysopLast  Smith ", "SYSOPLAST", "Smith"},
        LineCase{"SysopLast " + k40, "SYSOPLAST", k40.substr(0, 30)},
        LineCase{"BBSName The  Board BBS", "BBSNAME", "The  Board BBS"},
        LineCase{"BBSNAME " + k90, "BBSNAME", k90.substr(0, 70)},
        LineCase{"BBSTYPE DOORSYS", "BBSTYPE", "11"}, LineCase{"BBSTYPE doorsys", "BBSTYPE", "11"},
        LineCase{"bbstype DoorSys and more words", "BBSTYPE", "11"},
        LineCase{"BBSTYPE LOCAL", "BBSTYPE", "1"}, LineCase{"BBSTYPE wc30", "BBSTYPE", "11"},
        LineCase{"BBSTYPE 2am", "BBSTYPE", "13"}, LineCase{"Status OFF", "STATUS", "false"},
        LineCase{"status on", "STATUS", "true"}, LineCase{"Fossil", "FOSSIL", "true"},
        LineCase{"Fossil", "XFOSSIL", "true false"}, LineCase{"Xfossil", "XFOSSIL", "true true"},
        LineCase{"UTF8", "UTF8", "true"}, LineCase{"  utf8  ", "UTF8", "true"},
        LineCase{"Utf8 with words after it", "UTF8", "true"}, LineCase{"UTF-8", "UTF8", "false"},
        LineCase{"LOCKBAUD 19200", "LOCKBAUD", "19200"}, LineCase{"LOCKBAUD ", "LOCKBAUD", "0"},
        LineCase{"LOCKBAUD 19k2", "LOCKBAUD", "0"}, LineCase{"LOCKBAUD $1C200", "LOCKBAUD", "115200"},
        // Word 2 is cut to 80 characters before it is read: 79 zeros and a 1.
        LineCase{"LOCKBAUD " + std::string(79, '0') + "12", "LOCKBAUD", "1"},
        LineCase{"PORT1 02E8 4", "PORT1", "2E8h 4"}, LineCase{"PORT2 2F8", "PORT2", "2F8h 0"},
        LineCase{"PORT2", "PORT2", "0h 0"}, LineCase{"port3 3e8 5", "PORT3", "3E8h 5"},
        LineCase{"PORT4 $2E8 3", "PORT4", "0h 3"}, LineCase{"PORT4 2E8 $A", "PORT4", "2E8h 10"},
        LineCase{"PORT1 12345 260", "PORT1", "2345h 4"}, LineCase{"PORT1 xyz 4", "PORT1", "0h 4"},
        LineCase{"Statfore 14", "STATFORE", "14"}, LineCase{"Statfore $E", "STATFORE", "14"},
        LineCase{"Statfore 270", "STATFORE", "14"}, LineCase{"Statfore -1", "STATFORE", "255"},
        LineCase{"Statfore 14\t", "STATFORE", "0"}, LineCase{"Statback 4", "STATBACK", "4"},
        LineCase{"Maxtime 60", "MAXTIME", "60"}, LineCase{"Maxtime 70000", "MAXTIME", "4464"},
        LineCase{"Maxtime -5", "MAXTIME", "-5"}, LineCase{"Maxtime 2147483648", "MAXTIME", "0"},
        LineCase{"MONO", "MONO", "false"}, LineCase{"  mono  ", "MONO", "false"},
        LineCase{"COLOR", "COLOR", "true"}, LineCase{"Color1", "COLOR1", "true"},
        LineCase{"Comport 2", "COMPORT", "2"}, LineCase{"Comport 258", "COMPORT", "2"},
        LineCase{"Pausecode @PAUSE@", "PAUSECODE", ""}));

TEST_F(ConfigTest, EveryTypeNameInAnyCase) {
    for (const door::DropType& type : door::DropTypes()) {
        std::string lower;
        for (char c : type.name) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        WriteFile("PARLOUR.CTL", "BBSTYPE " + lower + "\r\n");
        door::LoadControlFile("PARLOUR.CTL");
        EXPECT_EQ(door::Door.BbsType, type.code) << type.name;
        EXPECT_EQ(door::DropTypeCode(type.name), type.code);
    }
    EXPECT_EQ(door::DropTypeCode("UNKNOWN"), 0);
    EXPECT_EQ(door::DropTypeCode(""), 0);
}

TEST_F(ConfigTest, LastLineWins) {
    WriteFile("PARLOUR.CTL",
              "MAXTIME 10\r\nBBSTYPE QUICK\r\nMONO\r\nSysopFirst Ann\r\nPORT1 100 5\r\n"
              "maxtime 20\r\nBBSTYPE tribbs\r\nCOLOR\r\nSysopFirst Bea\r\nPORT1 200\r\n"
              "Status OFF\r\nStatus ON\r\n");
    door::LoadControlFile("PARLOUR.CTL");
    EXPECT_EQ(door::Door.MaxTime, 20);
    EXPECT_EQ(door::Door.BbsType, 14);
    EXPECT_TRUE(door::Door.LocalColour);
    EXPECT_EQ(door::Door.SysopFirst, "Bea");
    EXPECT_EQ(door::Door.PortBase[0], 0x200);
    EXPECT_EQ(door::Door.PortIrq[0], 0);
    EXPECT_TRUE(door::Door.StatusOn);
}

TEST_F(ConfigTest, FileAsTheSetupUtilityWritesIt) {
    WriteFile("PARLOUR.CTL",
              "Sysopfirst Mary\r\nSysopLast Smith\r\nBBSName Night Owl BBS\r\nPausecode @P@\r\n"
              ";MONO\r\nBBSTYPE DOORSYS\r\nComport 2\r\nFossil\r\nSYSSEC 100\r\nLOCKBAUD 38400\r\n"
              "PORT1 03F8 4\r\n;port2\r\n;port3\r\nPORT4 02E8 5\r\nMaxtime 60\r\nStatus OFF\r\n"
              "Statfore 14\r\n;Statback\r\nColor1\r\nEXTRA E:\\CHAT\\\r\n");
    door::LoadControlFile("PARLOUR.CTL");
    EXPECT_EQ(door::Door.SysopFirst, "Mary");
    EXPECT_EQ(door::Door.SysopLast, "Smith");
    EXPECT_EQ(door::Door.BbsName, "Night Owl BBS");
    EXPECT_TRUE(door::Door.LocalColour);
    EXPECT_EQ(door::Door.BbsType, 11);
    EXPECT_EQ(door::Door.ComPort, 2);
    EXPECT_TRUE(door::Door.UseFossil);
    EXPECT_FALSE(door::Door.FossilPreset);
    EXPECT_EQ(door::Door.LockedBaud, 38400u);
    EXPECT_EQ(door::Door.PortBase, (std::array<uint16_t, 4>{0x3F8, 0x2F8, 0x3E8, 0x2E8}));
    EXPECT_EQ(door::Door.PortIrq, (std::array<uint8_t, 4>{4, 3, 4, 5}));
    EXPECT_EQ(door::Door.MaxTime, 60);
    EXPECT_FALSE(door::Door.StatusOn);
    EXPECT_EQ(door::Door.StatusFore, 14);
    EXPECT_EQ(door::Door.StatusBack, 1);
    EXPECT_TRUE(door::Door.GraphicsOneIsAnsi);
}

TEST_F(ConfigTest, FileNameInAnotherCaseOnDisk) {
    WriteFile("parlour.ctl", "MAXTIME 5\r\n");
    door::LoadControlFile("PARLOUR.CTL");
    EXPECT_EQ(door::Door.MaxTime, 5);
    EXPECT_EQ(door::Loader.OpenedName, "PARLOUR.CTL");
    EXPECT_FALSE(door::Loader.UsedFallback);
}

struct EndingsCase {
    std::string name;
    std::string bytes;
};

void PrintTo(const EndingsCase& c, std::ostream* os) { *os << c.name; }

class LineEndings : public ConfigTest, public ::testing::WithParamInterface<EndingsCase> {};

TEST_P(LineEndings, EveryLineIsRead) {
    WriteFile("PARLOUR.CTL", GetParam().bytes);
    door::LoadControlFile("PARLOUR.CTL");
    EXPECT_EQ(door::Door.MaxTime, 5);
    EXPECT_EQ(door::Door.StatusFore, 3);
    EXPECT_FALSE(door::Door.LocalColour);
}

INSTANTIATE_TEST_SUITE_P(Kinds, LineEndings,
                         ::testing::Values(EndingsCase{"CrLf", "MAXTIME 5\r\nSTATFORE 3\r\nMONO\r\n"},
                                           EndingsCase{"Lf", "MAXTIME 5\nSTATFORE 3\nMONO\n"},
                                           EndingsCase{"Cr", "MAXTIME 5\rSTATFORE 3\rMONO\r"},
                                           EndingsCase{"NoFinalEnd", "MAXTIME 5\r\nSTATFORE 3\nMONO"},
                                           EndingsCase{
                                               "BlankLinesBetween",
                                               "\r\n\nMAXTIME 5\r\n\r\n\r\nSTATFORE 3\n\nMONO\r\n\r\n"}),
                         [](const auto& tc) { return tc.param.name; });

TEST_F(ConfigTest, LongLineIsCutAt255AndItsRestSkipped) {
    std::string first = "SysopFirst Ann";
    first += std::string(255 - first.size(), ' ');
    // Past column 255 the line holds what would be a name and a keyword line.
    std::string bytes = first + "Lee MONO" + std::string(100 * 1024, 'x') + "\r\nMAXTIME 5\r\n";
    std::string comment = ";" + std::string(254, ' ') + "MONO" + std::string(100 * 1024, ' ');
    WriteFile("PARLOUR.CTL", bytes + comment + "\r\nSTATFORE 3\r\n");
    door::LoadControlFile("PARLOUR.CTL");
    EXPECT_EQ(door::Door.SysopFirst, "Ann");
    EXPECT_TRUE(door::Door.LocalColour);
    EXPECT_EQ(door::Door.MaxTime, 5);
    EXPECT_EQ(door::Door.StatusFore, 3);
}

TEST_F(ConfigTest, BinaryBytesAreKeptOrIgnored) {
    std::string bytes = "\xff\xfe\x00\x01\x80\r\n"s + "BBSNAME \x01\x80\xff\x00 Board\r\n"s +
                        "\x00MONO\r\n"s + "MAXTIME 5\r\n";
    WriteFile("PARLOUR.CTL", bytes);
    door::LoadControlFile("PARLOUR.CTL");
    EXPECT_EQ(door::Door.BbsName, "\x01\x80\xff\x00 Board"s);
    EXPECT_TRUE(door::Door.LocalColour);
    EXPECT_EQ(door::Door.MaxTime, 5);
}

TEST_F(ConfigTest, CtrlZEndsTheFile) {
    WriteFile("PARLOUR.CTL", "MAXTIME 5\r\nSTATFORE 3\x1aMONO\r\nSTATBACK 4\r\n");
    door::LoadControlFile("PARLOUR.CTL");
    EXPECT_EQ(door::Door.MaxTime, 5);
    EXPECT_EQ(door::Door.StatusFore, 3);
    EXPECT_TRUE(door::Door.LocalColour);
    EXPECT_EQ(door::Door.StatusBack, 1);
}

TEST_F(ConfigTest, FallbackFileWhenTheControlFileIsMissing) {
    WriteFile("doorio.ctl", "MAXTIME 7\r\n");
    door::LoadControlFile("PARLOUR.CTL");
    EXPECT_EQ(door::Door.MaxTime, 7);
    EXPECT_EQ(door::Loader.OpenedName, "doorio.ctl");
    EXPECT_TRUE(door::Loader.UsedFallback);
    EXPECT_EQ(door::Loader.ControlFileName, "PARLOUR.CTL");
}

TEST_F(ConfigTest, FallbackFileInUpperCaseOnDisk) {
    WriteFile("DOORIO.CTL", "MAXTIME 7\r\n");
    door::LoadControlFile("PARLOUR.CTL");
    EXPECT_EQ(door::Door.MaxTime, 7);
    EXPECT_TRUE(door::Loader.UsedFallback);
}

TEST_F(ConfigTest, ControlFileIsPreferredToTheFallback) {
    WriteFile("PARLOUR.CTL", "MAXTIME 5\r\n");
    WriteFile("doorio.ctl", "MAXTIME 7\r\nMONO\r\n");
    door::LoadControlFile("PARLOUR.CTL");
    EXPECT_EQ(door::Door.MaxTime, 5);
    EXPECT_TRUE(door::Door.LocalColour);
    EXPECT_FALSE(door::Loader.UsedFallback);
}

TEST_F(ConfigTest, ControlFileInAnotherDirectory) {
    std::filesystem::create_directory("cfg");
    WriteFile("cfg/parlour.ctl", "MAXTIME 5\r\n");
    door::LoadControlFile("CFG\\PARLOUR.CTL");
    EXPECT_EQ(door::Door.MaxTime, 5);
}

}  // namespace
}  // namespace config_test
