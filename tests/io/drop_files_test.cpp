// The drop-file readers and the local logon: every reader against a file
// laid out as the board that writes it lays it out, the readers' edge
// cases, damaged files, the missing-file error, and the sysop's logon.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "door/io/door_state.h"
#include "door/io/program_arguments.h"
#include "door/io/run_reset.h"
#include "door/io/drop/drop_types.h"
#include "door/io/drop/mbf.h"
#include "door/io/drop/name_split.h"
#include "door/io/end_program.h"
#include "door/io/exit_codes.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/screen.h"
#include "platform/sysop_log.h"
#include "tests/io/dorinfo_sample.h"
#include "tests/support/door_dir.h"

using door::Door;

namespace {

struct DropExit {
    int code;
};

std::string Joined(const std::vector<std::string>& lines, std::string_view end) {
    std::string out;
    for (const std::string& line : lines) out += line + std::string(end);
    return out;
}

std::string Lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// ---- Files as the boards write them ----

std::vector<std::string> DoorSys52() {
    return {"COM2:",
            "19200",
            "8",
            "1",
            "19200",
            "Y",
            "Y",
            "Y",
            "Y",
            "Ann Van Dyke",
            "Lewisville, Tx.",
            "214 221-7814",
            "214 221-7814",
            "PASSWORD",
            "110",
            "1456",
            "03/14/94",
            "7560",
            "126",
            "GR",
            "23",
            "Y",
            "1,2,3,4,5,6,7",
            "7",
            "01/01/99",
            "1",
            "Z",
            "0",
            "0",
            "0",
            "999999",
            "10/22/68",
            "C:\\GAP\\MAIN",
            "C:\\GAP\\GEN",
            "Norvel",
            "Annie",
            "00:05",
            "Y",
            "N",
            "Y",
            "14",
            "0",
            "03/14/94",
            "10:05",
            "09:47",
            "32768",
            "0",
            "100",
            "20",
            "Regular caller",
            "0",
            "12"};
}

using door_tests::Dorinfo13;

std::vector<std::string> Chain32() {
    return {"17",
            "ANN VAN DYKE",
            "Ann Van Dyke",
            "",
            "31",
            "F",
            "   1234.00",
            "03/14/94",
            "80",
            "25",
            "100",
            "0",
            "0",
            "1",
            "1",
            "  2700.00",
            "C:\\WWIV\\GFILES\\",
            "C:\\WWIV\\DATA\\",
            "940314.LOG",
            "19200",
            "2",
            "Zenkor Class BBS",
            "Norvel Quillan",
            "36000",
            "120",
            "0",
            "0",
            "0",
            "0",
            "8N1",
            "38400",
            "1"};
}

std::vector<std::string> Callinfo36() {
    return {"ANN VAN DYKE",
            "4",
            "Lewisville, TX",
            "100",
            "52",
            "COLOR",
            "SECRET",
            "17",
            "0",
            "10:05",
            "10:05 03/14/94",
            "ABCDEFGHIJKLMNOYZ",
            "0",
            "100",
            "0",
            "1024",
            "214-221-7814",
            "03/14/94 10:05",
            "EXPERT",
            "Zmodem",
            "03/01/94",
            "190",
            "23",
            "808",
            "0",
            "2",
            "8",
            "REMOTE",
            "COM2",
            "10/22/68",
            "19200",
            "FALSE",
            "MNP/ARQ",
            "03/14/94 10:57",
            "1",
            "0"};
}

std::vector<std::string> InfoBbs() {
    return {"Ann Van Dyke", "19200", "2", "100", "FALSE", "TRUE", "52", "TRUE", "Lewisville, TX", "0"};
}

std::vector<std::string> Sfdoors32() {
    return {"17",
            "ANN VAN DYKE",
            "SECRET",
            "ANN",
            "19200",
            "2",
            "52",
            "36300",
            "C:\\SF\\",
            "TRUE",
            "100",
            "3",
            "40",
            "60",
            "36000",
            "0",
            "FALSE",
            "FALSE",
            "FALSE",
            "38400",
            "TRUE",
            "1",
            "2",
            "1",
            "20",
            "0",
            "1048576",
            "0",
            "300",
            "2000",
            "214-221-7814",
            "Lewisville, TX"};
}

std::vector<std::string> Jumper17() {
    return {"Zenkor Class BBS",
            "Norvel Quillan",
            "ANNIE",
            "17",
            "Ann",
            "Van Dyke",
            "Lewisville, TX",
            "52",
            "2",
            "2400",
            "0",
            "FALSE",
            "FALSE",
            "TRUE",
            "TRUE",
            "TRUE",
            "FALSE"};
}

std::vector<std::string> Tribbs21() {
    return {"17",
            "Ann Van Dyke",
            "SECRET",
            "100",
            "Y",
            "Y",
            "52",
            "214-221-7814",
            "Lewisville, TX",
            "10/22/68",
            "2",
            "2",
            "2400",
            "38400",
            "Y",
            "Y",
            "Y",
            "Zenkor Class BBS",
            "Norvel Quillan",
            "Annie",
            "N"};
}

// A 128-byte record, blank-filled, with fields put at their offsets.
struct Record {
    std::string bytes = std::string(128, ' ');
    Record& Put(size_t offset, std::string_view text) {
        bytes.replace(offset, text.size(), text);
        return *this;
    }
    Record& Int16(size_t offset, int value) {
        bytes[offset] = static_cast<char>(value & 0xFF);
        bytes[offset + 1] = static_cast<char>((value >> 8) & 0xFF);
        return *this;
    }
    Record& Byte(size_t offset, uint8_t value) {
        bytes[offset] = static_cast<char>(value);
        return *this;
    }
};

// The version 14/15 system file of a caller at 2400 on a port locked at 38400.
Record Pcboard15() {
    Record r;
    r.Put(0, "-1").Put(2, " 0").Put(4, " 0").Put(6, " 0").Put(8, " ").Put(9, "-1").Put(11, "Y").Put(12, "A");
    r.Put(13, "38400").Put(18, "2400 ").Int16(23, 1234).Put(25, "ANN            ").Put(40, "SECRET      ");
    r.Int16(52, 605).Int16(54, 10).Put(56, "10:05").Int16(61, 60).Int16(63, 1024).Byte(65, 0);
    r.Put(84, "ANN VAN DYKE             ").Int16(109, 52).Byte(111, 2).Put(112, "23:00").Int16(117, -1);
    r.Int16(119, 0).Put(125, "2").Byte(126, 0).Byte(127, 0);
    return r;
}

// Microsoft Binary Format single precision, for building version 12 files.
std::array<uint8_t, 4> DoubleToMbf(double value) {
    if (value == 0) return {0, 0, 0, 0};
    int exp2 = 0;
    double m = std::frexp(std::fabs(value), &exp2);  // 0.5 <= m < 1
    uint32_t fraction = static_cast<uint32_t>(std::lround((m * 2 - 1) * (1 << 23))) & 0x7FFFFF;
    uint8_t sign = value < 0 ? 0x80 : 0;
    return {static_cast<uint8_t>(fraction & 0xFF), static_cast<uint8_t>((fraction >> 8) & 0xFF),
            static_cast<uint8_t>(((fraction >> 16) & 0x7F) | sign), static_cast<uint8_t>(exp2 + 128)};
}

// The version 12 system file: rate text at 10, name at 14, graphics at 57,
// the logon time and time limit in seconds at 72, 76 and 80.
Record Pcboard12(std::string_view rate, double t72, double t76, double t80) {
    Record r;
    r.Put(0, "-1").Put(2, " 0").Put(4, " 0").Put(6, " 0").Put(8, "  ").Put(10, rate);
    r.Put(14, std::string("ANN VAN DYKE") + std::string(13, '\0')).Put(39, "SECRET      ").Put(57, "1");
    auto put = [&r](size_t offset, double v) {
        auto mbf = DoubleToMbf(v);
        for (size_t i = 0; i < 4; ++i) r.Byte(offset + i, mbf[i]);
    };
    put(72, t72);
    put(76, t76);
    put(80, t80);
    return r;
}

// ---- The fixture ----

class DropFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        door::ResetDoorRun();
        platform::ScreenReset(platform::LocalScreen());
        door::SetExitHandler([](int code) { throw DropExit{code}; });
        platform::SystemLogSetHook([](const std::string&) {});
        platform::SetDelayFunction([this](int ms) { delays_.push_back(ms); });
        SetArgs({});
        NewDir();
    }

    void TearDown() override {
        door::SetExitHandler({});
        platform::SystemLogSetHook(nullptr);
        platform::SetDelayFunction({});
        SetArgs({});
    }

    // A fresh run in a fresh directory (for loops over cases).
    void NewDir() {
        dir_ = std::make_unique<support::TempDir>("/tmp/parlour-drop-XXXXXX");
        Door.DropDir = dir_->PathWithSlash();
    }
    void FreshRun() {
        door::ResetDoorRun();
        platform::ScreenReset(platform::LocalScreen());
        delays_.clear();
        NewDir();
    }

    static void SetArgs(const std::vector<std::string>& args) { door::SetProgramArguments(args); }

    void Write(std::string_view name, std::string_view bytes) { dir_->WriteFile(name, bytes); }
    void WriteLines(std::string_view name, const std::vector<std::string>& lines) {
        Write(name, Joined(lines, "\r\n"));
    }

    static void Read(int bbsType) {
        Door.BbsType = static_cast<uint8_t>(bbsType);
        door::ReadDropFile();
    }

    // Reads a drop file that must end the run; the exit code, -1 when it returned.
    static int ReadEnds(int bbsType) {
        try {
            Read(bbsType);
        } catch (const DropExit& e) {
            return e.code;
        }
        return -1;
    }

    static std::string Row(int row) {
        std::string text = platform::ScreenRowText(platform::LocalScreen(), row);
        while (!text.empty() && text.back() == ' ') text.pop_back();
        return text;
    }

    std::unique_ptr<support::TempDir> dir_;
    std::vector<int> delays_;
};

// ---- Every reader against its board's file ----

struct Caller {
    std::string first, last;
    int level, minutes, port;
    uint32_t rate;
    bool local;
    int graphics;
    uint32_t locked = 0;
    int node = 1;
};

void ExpectCaller(const Caller& want) {
    EXPECT_EQ(Door.FirstName, want.first);
    EXPECT_EQ(Door.LastName, want.last);
    EXPECT_EQ(Door.SecurityLevel, want.level);
    EXPECT_EQ(Door.TimeAllowed, want.minutes);
    EXPECT_EQ(Door.ComPort, want.port);
    EXPECT_EQ(Door.BaudRate, want.rate);
    EXPECT_EQ(Door.LocalMode, want.local);
    EXPECT_EQ(Door.GraphicsMode, want.graphics);
    EXPECT_EQ(Door.AnsiCapable, want.graphics >= 3);
    EXPECT_EQ(Door.LockedBaud, want.locked);
    EXPECT_EQ(Door.NodeNumber, want.node);
}

struct TextCase {
    const char* label;
    int bbsType;
    const char* fileName;
    std::vector<std::string> lines;
    Caller want;
};

std::vector<TextCase> TextCases() {
    return {
        {"DOOR.SYS", 11, "DOOR.SYS", DoorSys52(), {"ANN", "VANDYKE", 110, 126, 2, 19200, false, 3}},
        {"RBBS DORINFO", 7, "DORINFO1.DEF", Dorinfo13("2"), {"ANN", "VAN DYKE", 100, 45, 2, 19200, false, 3}},
        {"QUICK DORINFO",
         3,
         "DORINFO1.DEF",
         Dorinfo13("1"),
         {"ANN", "VAN DYKE", 100, 45, 2, 19200, false, 3}},
        {"CHAIN.TXT", 5, "CHAIN.TXT", Chain32(), {"ANN", "VANDYKE", 100, 45, 2, 19200, false, 3}},
        {"CALLINFO.BBS", 9, "CALLINFO.BBS", Callinfo36(), {"ANN", "VANDYKE", 100, 52, 2, 19200, false, 3}},
        {"INFO.BBS", 8, "INFO.BBS", InfoBbs(), {"ANN", "VANDYKE", 100, 52, 2, 19200, false, 3}},
        {"SFDOORS.DAT", 12, "SFDOORS.DAT", Sfdoors32(), {"ANN", "VANDYKE", 100, 52, 2, 19200, false, 3}},
        {"JUMPER.DAT", 13, "JUMPER.DAT", Jumper17(), {"ANN", "VAN DYKE", 0, 52, 2, 2400, false, 3}},
        {"TRIBBS.SYS",
         14,
         "TRIBBS.SYS",
         Tribbs21(),
         {"ANN", "VANDYKE", 100, 52, 2, 38400, false, 3, 38400, 2}},
    };
}

TEST_F(DropFileTest, EveryTextReaderReadsItsBoardsFile) {
    for (const TextCase& c : TextCases()) {
        SCOPED_TRACE(c.label);
        FreshRun();
        WriteLines(c.fileName, c.lines);
        Read(c.bbsType);
        ExpectCaller(c.want);
    }
}

TEST_F(DropFileTest, NamesOnDiskInLowerCaseAndLfOnlyLinesReadTheSame) {
    for (const TextCase& c : TextCases()) {
        SCOPED_TRACE(c.label);
        FreshRun();
        Write(Lower(c.fileName), Joined(c.lines, "\n"));
        Read(c.bbsType);
        ExpectCaller(c.want);
    }
}

TEST_F(DropFileTest, ChainTxtAlsoGivesTheBoardAndTheSysop) {
    WriteLines("CHAIN.TXT", Chain32());
    Read(5);
    EXPECT_EQ(Door.BbsName, "Zenkor Class BBS");
    EXPECT_EQ(Door.SysopFirst, "NORVEL");
    EXPECT_EQ(Door.SysopLast, "QUILLAN");
}

TEST_F(DropFileTest, OpeningLinesGoToTheLocalConsole) {
    struct Case {
        int type;
        const char* file;
        std::vector<std::string> lines;
        const char* opening;
    };
    const Case cases[] = {
        {11, "DOOR.SYS", DoorSys52(), "Opening \"DOOR.SYS\"."},
        {5, "CHAIN.TXT", Chain32(), "Opening file \"Chain.txt\""},
        {8, "INFO.BBS", InfoBbs(), "Opening file \"info.bbs\""},
        {9, "CALLINFO.BBS", Callinfo36(), "Opening file \"Callinfo.bbs\"."},
        {12, "SFDOORS.DAT", Sfdoors32(), "Opening \"SFDOORS.DAT\"."},
        {13, "JUMPER.DAT", Jumper17(), "Opening JUMPER.DAT"},
        {14, "TRIBBS.SYS", Tribbs21(), "Opening TRIBBS.SYS"},
        {7, "DORINFO1.DEF", Dorinfo13("2"), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        FreshRun();
        WriteLines(c.file, c.lines);
        Read(c.type);
        EXPECT_EQ(Row(1), c.opening);
    }
}

// ---- The readers' edge cases ----

TEST_F(DropFileTest, DoorSysComZeroIsALocalRun) {
    auto lines = DoorSys52();
    lines[0] = "COM0:";
    lines[1] = "0";
    WriteLines("DOOR.SYS", lines);
    Read(11);
    EXPECT_EQ(Door.ComPort, 0);
    EXPECT_TRUE(Door.LocalMode);
}

// USEALIAS: the handle callers know each other by, where the file holds
// one (DOOR.SYS line 36); without the keyword the names read as before.
TEST_F(DropFileTest, UseAliasTakesTheAliasWhereTheFileHasOne) {
    struct Case {
        const char* label;
        bool useAlias;
        int type;
        const char* file;
        std::vector<std::string> lines;
        int aliasLine;  // from 1; 0: the file has no alias to change
        const char* alias;
        const char *first, *last;
    };
    const std::vector<std::string> full = DoorSys52();
    const std::vector<std::string> DoorSys31(full.begin(), full.begin() + 31);
    const Case cases[] = {
        {"DOOR.SYS without the keyword", false, 11, "DOOR.SYS", DoorSys52(), 0, "", "ANN", "VANDYKE"},
        {"DOOR.SYS alias", true, 11, "DOOR.SYS", DoorSys52(), 0, "", "ANNIE", ""},
        {"DOOR.SYS two-word alias", true, 11, "DOOR.SYS", DoorSys52(), 36, "Night Owl", "NIGHT", "OWL"},
        {"DOOR.SYS blank alias", true, 11, "DOOR.SYS", DoorSys52(), 36, "   ", "ANN", "VANDYKE"},
        {"31-line DOOR.SYS", true, 11, "DOOR.SYS", DoorSys31, 0, "", "ANN", "VANDYKE"},
        // Other files keep their own name lines either way.
        {"CHAIN.TXT", true, 5, "CHAIN.TXT", Chain32(), 0, "", "ANN", "VANDYKE"},
        {"DORINFO", true, 7, "DORINFO1.DEF", Dorinfo13("2"), 0, "", "ANN", "VAN DYKE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        FreshRun();
        Door.UseAlias = c.useAlias;
        std::vector<std::string> lines = c.lines;
        if (c.aliasLine > 0) lines[static_cast<size_t>(c.aliasLine - 1)] = c.alias;
        WriteLines(c.file, lines);
        Read(c.type);
        EXPECT_EQ(Door.FirstName, c.first);
        EXPECT_EQ(Door.LastName, c.last);
    }
}

TEST_F(DropFileTest, DoorSysGraphicsWords) {
    struct Case {
        const char* word;
        int graphics;
    };
    const Case cases[] = {{"GR", 3}, {"RIP", 5}, {"NG", 1}, {"gr", 1}, {"", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        FreshRun();
        auto lines = DoorSys52();
        lines[19] = c.word;
        WriteLines("DOOR.SYS", lines);
        Read(11);
        EXPECT_EQ(Door.GraphicsMode, c.graphics);
    }
}

TEST_F(DropFileTest, DorinfoGraphicsOneIsPcGraphicsForRbbsAndAnsiForQuick) {
    WriteLines("DORINFO1.DEF", Dorinfo13("1"));
    Read(7);
    EXPECT_EQ(Door.GraphicsMode, 2);
    EXPECT_FALSE(Door.AnsiCapable);

    FreshRun();
    WriteLines("DORINFO1.DEF", Dorinfo13("1"));
    Read(3);
    EXPECT_EQ(Door.GraphicsMode, 3);
    EXPECT_TRUE(Door.AnsiCapable);
    EXPECT_TRUE(Door.GraphicsOneIsAnsi);

    // COLOR1 in the control file does for RBBS what QUICK does.
    FreshRun();
    Door.GraphicsOneIsAnsi = true;
    WriteLines("DORINFO1.DEF", Dorinfo13("1"));
    Read(7);
    EXPECT_EQ(Door.GraphicsMode, 3);
}

TEST_F(DropFileTest, DorinfoIsNamedAfterTheNode) {
    Door.NodeNumber = 12;
    auto lines = Dorinfo13("2");
    lines[6] = "BEA";
    WriteLines("dorinfo12.def", lines);
    Read(7);
    EXPECT_EQ(Door.FirstName, "BEA");
    EXPECT_EQ(Door.NodeNumber, 12);
}

TEST_F(DropFileTest, DorinfoPortRateAndTrimming) {
    struct Case {
        const char* port;
        const char* rate;
        const char* level;
        int wantPort;
        uint32_t wantRate;
        bool local;
        int wantLevel;
    };
    const Case cases[] = {
        {"COM1", "2400 BAUD,N,8,1", "100", 1, 2400, false, 100},
        {"COM2", " 38400 BAUD,N,8,1", " 100  ", 2, 38400, false, 100},
        {"COM0", "0 BAUD,N,8,1", "255", 0, 0, true, 255},
        {"COM1", "LOCAL", "10", 1, 0, true, 10},
        {"COM1", "LOCAL BAUD", "10", 1, 0, true, 10},
        {"COM1", "19200 baud,N,8,1", "  5", 1, 19200, false, 0},
        {"COMX", "9600 BAUD", "x", 0, 9600, true, 0},
        // The rate alone, as some boards write it: a remote caller, not a local session.
        {"COM1", "57600", "100", 1, 57600, false, 100},
        {"COM2", " 38400  ", "100", 2, 38400, false, 100},
        {"COM1", "0", "10", 1, 0, true, 10},
        {"COM1", "LOCAL  ", "10", 1, 0, true, 10},
        {"COM1", "fast", "10", 1, 0, true, 10},
        {"", "", "", 0, 0, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.port) + " / " + c.rate);
        FreshRun();
        auto lines = Dorinfo13("2");
        lines[3] = c.port;
        lines[4] = c.rate;
        lines[10] = c.level;
        WriteLines("DORINFO1.DEF", lines);
        Read(7);
        EXPECT_EQ(Door.ComPort, c.wantPort);
        EXPECT_EQ(Door.BaudRate, c.wantRate);
        EXPECT_EQ(Door.LocalMode, c.local);
        EXPECT_EQ(Door.SecurityLevel, c.wantLevel);
    }
}

TEST_F(DropFileTest, ChainTxtSecondsLeftWithOrWithoutAFraction) {
    struct Case {
        const char* seconds;
        int minutes;
    };
    const Case cases[] = {{"3600.00", 60}, {"  2700.00", 45}, {"2700", 45}, {"59.99", 0}, {"119", 1},
                          {"-120.00", -2}, {"abc", 0},        {"12.3x", 0}, {"", 0},      {"$E10", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        FreshRun();
        auto lines = Chain32();
        lines[15] = c.seconds;
        WriteLines("CHAIN.TXT", lines);
        Read(5);
        EXPECT_EQ(Door.TimeAllowed, c.minutes);
    }
}

TEST_F(DropFileTest, ChainTxtLocalAndPlainFlags) {
    auto lines = Chain32();
    lines[13] = "0";
    lines[14] = "0";
    WriteLines("CHAIN.TXT", lines);
    Read(5);
    EXPECT_EQ(Door.GraphicsMode, 1);
    EXPECT_TRUE(Door.LocalMode);
}

TEST_F(DropFileTest, CallinfoPortWithOrWithoutCom) {
    struct Case {
        const char* port;
        int want;
    };
    const Case cases[] = {{"COM2", 2}, {"2", 2}, {"COM0", 0}, {"com3", 3}, {"COM", 0}, {"X", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.port);
        FreshRun();
        auto lines = Callinfo36();
        lines[28] = c.port;
        WriteLines("CALLINFO.BBS", lines);
        Read(9);
        EXPECT_EQ(Door.ComPort, c.want);
    }
}

TEST_F(DropFileTest, CallinfoLocalCallerInMono) {
    auto lines = Callinfo36();
    lines[5] = "MONO";
    lines[27] = "LOCAL";
    lines[28] = "COM0";
    WriteLines("CALLINFO.BBS", lines);
    Read(9);
    EXPECT_EQ(Door.GraphicsMode, 1);
    EXPECT_TRUE(Door.LocalMode);
}

TEST_F(DropFileTest, InfoBbsNameIsTakenFromTheFirst25Characters) {
    auto lines = InfoBbs();
    lines[0] = "Annabelle Van Dyke-Smithers";  // 27 characters: "rs" fall off
    lines[4] = "true";
    lines[7] = "true";
    WriteLines("INFO.BBS", lines);
    Read(8);
    EXPECT_EQ(Door.FirstName, "ANNABELLE");
    EXPECT_EQ(Door.LastName, "VANDYKE-SMITHE");
    EXPECT_TRUE(Door.LocalMode);      // upper-cased before the comparison
    EXPECT_EQ(Door.GraphicsMode, 1);  // only exactly "TRUE" is ANSI
}

TEST_F(DropFileTest, SfdoorsLocalCaller) {
    auto lines = Sfdoors32();
    lines[4] = "0";
    lines[5] = "0";
    lines[9] = "false";
    WriteLines("SFDOORS.DAT", lines);
    Read(12);
    EXPECT_TRUE(Door.LocalMode);
    EXPECT_EQ(Door.GraphicsMode, 1);
}

TEST_F(DropFileTest, SfdoorsRateZeroIsLocalWhateverThePort) {
    auto lines = Sfdoors32();
    lines[4] = "0";
    lines[5] = "1";
    WriteLines("SFDOORS.DAT", lines);
    Read(12);
    EXPECT_TRUE(Door.LocalMode);
    EXPECT_EQ(Door.ComPort, 1);
}

TEST_F(DropFileTest, JumperNamesComeFromLinesFiveAndSix) {
    WriteLines("JUMPER.DAT", Jumper17());
    Read(13);
    EXPECT_EQ(Door.FirstName, "ANN");
    EXPECT_EQ(Door.LastName, "VAN DYKE");
    EXPECT_EQ(Door.SecurityLevel, 0);
}

TEST_F(DropFileTest, JumperGraphicsFlags) {
    struct Case {
        const char* ibm;
        const char* ansi;
        int graphics;
    };
    const Case cases[] = {{"TRUE", "TRUE", 3},
                          {"FALSE", "TRUE", 3},
                          {"TRUE", "FALSE", 2},
                          {"FALSE", "FALSE", 1},
                          {"TRUE", "", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.ibm) + "/" + c.ansi);
        FreshRun();
        auto lines = Jumper17();
        lines[14] = c.ibm;
        lines[15] = c.ansi;
        WriteLines("JUMPER.DAT", lines);
        Read(13);
        EXPECT_EQ(Door.GraphicsMode, c.graphics);
    }
}

TEST_F(DropFileTest, JumperPortOrRateZeroIsLocal) {
    for (int zeroLine : {8, 9}) {
        FreshRun();
        auto lines = Jumper17();
        lines[zeroLine] = "0";
        WriteLines("JUMPER.DAT", lines);
        Read(13);
        EXPECT_TRUE(Door.LocalMode) << zeroLine + 1;
    }
}

TEST_F(DropFileTest, TribbsLockedRateWinsOverTheCallersRate) {
    auto lines = Tribbs21();
    lines[12] = "2400";
    lines[13] = "38400";
    WriteLines("TRIBBS.SYS", lines);
    Read(14);
    EXPECT_EQ(Door.LockedBaud, 38400u);
    EXPECT_EQ(Door.BaudRate, 38400u);
    EXPECT_FALSE(Door.LocalMode);
}

TEST_F(DropFileTest, TribbsNodeZeroBecomesOneAndRateZeroIsLocal) {
    auto lines = Tribbs21();
    lines[10] = "0";
    lines[11] = "0";
    lines[12] = "0";
    lines[13] = "0";
    WriteLines("TRIBBS.SYS", lines);
    Read(14);
    EXPECT_EQ(Door.NodeNumber, 1);
    EXPECT_TRUE(Door.LocalMode);
}

TEST_F(DropFileTest, MaxTimeCapsTheMinutesButLeavesANegativeCount) {
    struct Case {
        const char* minutes;
        int maxTime;
        int want;
    };
    const Case cases[] = {{"2000", 90, 90}, {"-5", 90, -5}, {"60", 90, 60}, {"90", 90, 90}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.minutes);
        FreshRun();
        Door.MaxTime = static_cast<int16_t>(c.maxTime);
        auto lines = DoorSys52();
        lines[18] = c.minutes;
        WriteLines("DOOR.SYS", lines);
        Read(11);
        EXPECT_EQ(Door.TimeAllowed, c.want);
    }
}

TEST_F(DropFileTest, NumbersAreDecimalOnly) {
    struct Case {
        const char* level;
        int want;
    };
    const Case cases[] = {{"110", 110},
                          {"-3", -3},
                          {"+7", 7},
                          {"$7F", 0},
                          {"12abc", 0},
                          {"", 0},
                          // Kept in the 16-bit field as its low bits.
                          {"65646", 110},
                          {"99999999999", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        FreshRun();
        auto lines = DoorSys52();
        lines[14] = c.level;
        WriteLines("DOOR.SYS", lines);
        Read(11);
        EXPECT_EQ(Door.SecurityLevel, c.want);
    }
}

TEST_F(DropFileTest, NamesAreSplitUpperCasedAndCutTo30) {
    auto lines = DoorSys52();
    lines[9] = "maximilianus-alexandrovich-the-third  von   hohenzollern-sigmaringen-ansbach";
    WriteLines("DOOR.SYS", lines);
    Read(11);
    EXPECT_EQ(Door.FirstName, "MAXIMILIANUS-ALEXANDROVICH-THE");
    EXPECT_EQ(Door.LastName, "VONHOHENZOLLERN-SIGMARINGEN-AN");

    FreshRun();
    lines = Dorinfo13("2");
    lines[6] = "maximilianus-alexandrovich-the-third";
    WriteLines("DORINFO1.DEF", lines);
    Read(7);
    EXPECT_EQ(Door.FirstName, "MAXIMILIANUS-ALEXANDROVICH-THE");
}

TEST_F(DropFileTest, NameSplitKeepsTheFirstWordAndJoinsTheRest) {
    struct Case {
        const char* full;
        const char* first;
        const char* last;
    };
    const Case cases[] = {{"Ann Van Dyke", "ANN", "VANDYKE"},
                          {"ann", "ANN", ""},
                          {"ann  smith ", "ANN", "SMITH"},
                          {" ann", "", "ANN"},
                          {"", "", ""}};
    for (const Case& c : cases) {
        std::string first, last;
        door::NameSplit(c.full, first, last);
        EXPECT_EQ(first, c.first) << c.full;
        EXPECT_EQ(last, c.last) << c.full;
    }
}

TEST_F(DropFileTest, TypesWithoutAReaderLeaveTheCallerAlone) {
    for (int type : {0, 2, 16, 200}) {
        FreshRun();
        Door.FirstName = "ann";
        Door.GraphicsMode = 3;
        Door.BaudRate = 2400;
        Door.TimeAllowed = 500;
        Door.MaxTime = 90;
        Read(type);
        EXPECT_EQ(Door.FirstName, "ANN") << type;
        EXPECT_EQ(Door.BaudRate, 0u) << type;
        EXPECT_TRUE(Door.AnsiCapable) << type;
        EXPECT_EQ(Door.TimeAllowed, 90) << type;
        EXPECT_EQ(Row(1), "") << type;
    }
}

// ---- The PCBoard system files ----

TEST_F(DropFileTest, Pcboard15RecordOfARemoteCaller) {
    Write("PCBOARD.SYS", Pcboard15().bytes);
    Read(10);
    ExpectCaller({"ANN", "VAN DYKE", 50, 52, 2, 38400, false, 3});
    EXPECT_EQ(Row(1), "");  // no opening line
}

TEST_F(DropFileTest, Pcboard15LocalCallerHasNoPort) {
    Write("pcboard.sys", Pcboard15().Put(18, "Local").bytes);
    Read(10);
    EXPECT_EQ(Door.BaudRate, 0u);
    EXPECT_EQ(Door.ComPort, 0);
    EXPECT_TRUE(Door.LocalMode);
}

TEST_F(DropFileTest, Pcboard15RipFlagCountsOnlyForTheRipType) {
    struct Case {
        int type;
        uint8_t flags;
        int graphics;
    };
    const Case cases[] = {{6, 0x02, 5}, {6, 0x03, 5}, {6, 0x01, 3}, {6, 0x00, 3}, {10, 0x02, 3}};
    for (const Case& c : cases) {
        FreshRun();
        Write("PCBoard.Sys", Pcboard15().Byte(127, c.flags).bytes);
        Read(c.type);
        EXPECT_EQ(Door.GraphicsMode, c.graphics) << c.type << " " << int(c.flags);
    }
}

TEST_F(DropFileTest, Pcboard15ReadsOnlyTheFirstRecord) {
    Record second;
    second.Put(25, "BEA            ");
    Write("PCBOARD.SYS", Pcboard15().bytes + second.bytes);
    Read(10);
    EXPECT_EQ(Door.FirstName, "ANN");
}

TEST_F(DropFileTest, Pcboard15ShortFileEndsTheRecordWhereTheFileEnds) {
    // Cut inside the minutes at 109: the missing high byte reads as 0.
    std::string record = Pcboard15().Int16(109, 0x0134).bytes.substr(0, 110);
    Write("PCBOARD.SYS", record);
    Read(10);
    EXPECT_EQ(Door.FirstName, "ANN");
    EXPECT_EQ(Door.LastName, "VAN DYKE");
    EXPECT_EQ(Door.TimeAllowed, 0x34);
    EXPECT_EQ(Door.ComPort, 0);
    EXPECT_TRUE(Door.LocalMode);

    // Cut inside the first name: the name is what the file holds.
    FreshRun();
    Write("PCBOARD.SYS", Pcboard15().bytes.substr(0, 27));
    Read(10);
    EXPECT_EQ(Door.FirstName, "AN");
    EXPECT_EQ(Door.LastName, "");
    EXPECT_EQ(Door.BaudRate, 38400u);
    EXPECT_TRUE(Door.LocalMode);
    EXPECT_EQ(Door.SecurityLevel, 50);
}

TEST(Mbf, KnownValues) {
    struct Case {
        std::array<uint8_t, 4> bytes;
        double value;
    };
    const Case cases[] = {
        {{0x00, 0x00, 0x00, 0x81}, 1.0},
        {{0x00, 0x00, 0x80, 0x81}, -1.0},
        {{0x00, 0x00, 0x00, 0x80}, 0.5},
        {{0x00, 0x00, 0x20, 0x84}, 10.0},
        {{0x00, 0x00, 0x61, 0x8C}, 3600.0},
        {{0x00, 0xA0, 0x0C, 0x90}, 36000.0},
        {{0xFF, 0xFF, 0xFF, 0x00}, 0.0},
        {{0x00, 0x00, 0x40, 0x82}, 3.0},
        {{0xFF, 0xFF, 0x7F, 0xFF}, (2.0 - std::ldexp(1.0, -23)) * std::ldexp(1.0, 126)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(door::MbfToDouble(c.bytes.data()), c.value) << c.value;
        if (c.bytes[3] != 0) {
            EXPECT_EQ(DoubleToMbf(c.value), c.bytes) << c.value;
        }
    }
}

TEST_F(DropFileTest, Pcboard12RateTable) {
    struct Case {
        const char* rate;
        uint32_t want;
        bool local;
    };
    const Case cases[] = {{"300 ", 300, false},  {"1200", 1200, false}, {"2400", 2400, false},
                          {"4800", 4800, false}, {"9600", 9600, false}, {"19200", 19200, false},
                          {"Local", 300, true},  {"    ", 300, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate);
        FreshRun();
        Write("PCBOARD.SYS", Pcboard12(c.rate, 36000, 39600, 0).bytes);
        Read(4);
        EXPECT_EQ(Door.BaudRate, c.want);
        EXPECT_EQ(Door.LocalMode, c.local);
    }
}

TEST_F(DropFileTest, Pcboard12RecordOfACaller) {
    Door.ComPort = 2;  // from the control file; this layout has no port
    Write("PCBOARD.SYS", Pcboard12("2400", 36000, 39600, 0).bytes);
    Read(4);
    ExpectCaller({"ANN", "VANDYKE", 0, 60, 2, 2400, false, 3});
}

TEST_F(DropFileTest, Pcboard12MinutesRoundHalfToEvenAndStopAt255) {
    struct Case {
        double t72, t76, t80;
        int minutes;
    };
    const Case cases[] = {
        {36000, 39600, 0, 60},      {36000, 36090, 0, 2},     // 1.5 -> 2
        {36000, 36150, 0, 2},       {36000, 36030, 0, 0},     // 2.5 -> 2, 0.5 -> 0
        {36000, 36031, 0, 1},       {36000, 36000, 600, 10},  // the third value adds
        {36000.9, 36060.9, 0.9, 1},                           // fractions dropped before the sum
        {0, 15330, 0, 255},         {0, 15270, 0, 254},       // 255.5 -> 256 -> 255; 254.5 -> 254
        {0, 1e30, 0, 255},          {36000, 35940, 0, -1},   {1e30, 0, 0, -32768},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t76);
        FreshRun();
        Door.MaxTime = 999;
        Write("PCBOARD.SYS", Pcboard12("2400", c.t72, c.t76, c.t80).bytes);
        Read(4);
        EXPECT_EQ(Door.TimeAllowed, c.minutes);
    }
}

TEST_F(DropFileTest, Pcboard12PlainCallerAndZeroPaddedName) {
    Record r = Pcboard12("9600", 0, 3600, 0);
    r.Put(14, std::string("BEA\0SMITH\0\0", 11) + std::string(14, '\0')).Put(57, "0");
    Write("PCBOARD.SYS", r.bytes);
    Read(4);
    EXPECT_EQ(Door.FirstName, "BEA");
    EXPECT_EQ(Door.LastName, "SMITH");
    EXPECT_EQ(Door.GraphicsMode, 1);
}

// ---- Damaged files ----

TEST_F(DropFileTest, EmptyFilesGiveZerosAndTheirReadersLocalRule) {
    struct Case {
        int type;
        const char* file;
        bool local;
        int graphics;
        int level;
    };
    const Case cases[] = {
        {11, "DOOR.SYS", true, 1, 0},
        {7, "DORINFO1.DEF", true, 1, 0},
        {3, "DORINFO1.DEF", true, 2, 0},
        // The remote flags of these files say "not local" unless the line says so.
        {5, "CHAIN.TXT", false, 3, 0},
        {8, "INFO.BBS", false, 1, 0},
        {9, "CALLINFO.BBS", true, 1, 0},
        {12, "SFDOORS.DAT", true, 1, 0},
        {13, "JUMPER.DAT", true, 1, 0},
        {14, "TRIBBS.SYS", true, 1, 0},
        {10, "PCBOARD.SYS", true, 1, 50},
        {6, "PCBOARD.SYS", true, 1, 50},
        {4, "PCBOARD.SYS", false, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + std::to_string(c.type));
        FreshRun();
        Write(c.file, "");
        Read(c.type);
        EXPECT_EQ(Door.FirstName, "");
        EXPECT_EQ(Door.LastName, "");
        EXPECT_EQ(Door.LocalMode, c.local);
        EXPECT_EQ(Door.GraphicsMode, c.graphics);
        EXPECT_EQ(Door.SecurityLevel, c.level);
        EXPECT_EQ(Door.TimeAllowed, 0);
        EXPECT_EQ(Door.NodeNumber, 1);
    }
}

TEST_F(DropFileTest, TruncatedFileReadsTheLinesItHas) {
    auto lines = DoorSys52();
    lines.resize(12);
    WriteLines("DOOR.SYS", lines);
    Read(11);
    EXPECT_EQ(Door.FirstName, "ANN");
    EXPECT_EQ(Door.LastName, "VANDYKE");
    EXPECT_EQ(Door.ComPort, 2);
    EXPECT_EQ(Door.SecurityLevel, 0);
    EXPECT_EQ(Door.TimeAllowed, 0);
    EXPECT_EQ(Door.GraphicsMode, 1);

    // A file cut in the middle of a line, without its line end.
    FreshRun();
    std::string text = Joined(Tribbs21(), "\r\n");
    Write("TRIBBS.SYS", text.substr(0, text.find("38400") + 3));
    Read(14);
    EXPECT_EQ(Door.LockedBaud, 384u);
}

TEST_F(DropFileTest, ACtrlZEndsATextDropFile) {
    auto lines = DoorSys52();
    std::string text = Joined(lines, "\r\n");
    text.insert(text.find("110\r\n"), "\x1a");
    Write("DOOR.SYS", text);
    Read(11);
    EXPECT_EQ(Door.FirstName, "ANN");
    EXPECT_EQ(Door.SecurityLevel, 0);
    EXPECT_EQ(Door.TimeAllowed, 0);
}

TEST_F(DropFileTest, BinaryGarbageNeverBreaksTheReaders) {
    struct Case {
        int type;
        const char* file;
    };
    const Case cases[] = {{11, "DOOR.SYS"},   {7, "DORINFO1.DEF"}, {3, "DORINFO1.DEF"}, {5, "CHAIN.TXT"},
                          {8, "INFO.BBS"},    {9, "CALLINFO.BBS"}, {12, "SFDOORS.DAT"}, {13, "JUMPER.DAT"},
                          {14, "TRIBBS.SYS"}, {10, "PCBOARD.SYS"}, {6, "PCBOARD.SYS"},  {4, "PCBOARD.SYS"}};
    std::mt19937 random(1994);
    for (const Case& c : cases) {
        for (size_t size : {1u, 40u, 127u, 128u, 700u, 5000u}) {
            SCOPED_TRACE(std::string(c.file) + " " + std::to_string(size));
            FreshRun();
            Door.MaxTime = 90;
            std::string bytes(size, '\0');
            for (char& b : bytes) b = static_cast<char>(random() & 0xFF);
            Write(c.file, bytes);
            ASSERT_EQ(ReadEnds(c.type), -1);
            EXPECT_LE(Door.FirstName.size(), 30u);
            EXPECT_LE(Door.LastName.size(), 30u);
            EXPECT_NE(Door.NodeNumber, 0);
            EXPECT_EQ(Door.AnsiCapable, Door.GraphicsMode >= 3);
            EXPECT_LE(Door.TimeAllowed, 90);
        }
    }
}

// ---- The missing file ----

TEST_F(DropFileTest, MissingFileEndsTheRunWithTheReadersMessage) {
    struct Case {
        int type;
        const char* opening;
        const char* message;
    };
    const Case cases[] = {
        {3, "", "Can't open DORINFO1.DEF"},
        {7, "", "Can't open DORINFO1.DEF"},
        {4, "", "Can't read system file PCBOARD.SYS"},
        {5, "Opening file \"Chain.txt\"", "Error in opening \"Chain.txt\""},
        {6, "", "... Unable to open pcboard.sys file..."},
        {10, "", "... Unable to open pcboard.sys file..."},
        {8, "Opening file \"info.bbs\"", "Error in opening \"info.bbs\""},
        {9, "Opening file \"Callinfo.bbs\".", "Error in opening \"Callinfo.bbs\""},
        {11, "Opening \"DOOR.SYS\".", "Cannot load DOOR.SYS"},
        {12, "Opening \"SFDOORS.DAT\".", "Cannot load SFDOORS.DAT"},
        {13, "Opening JUMPER.DAT", "Cannot open JUMPER.DAT"},
        {14, "Opening TRIBBS.SYS", "Cannot open TRIBBS.SYS"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        FreshRun();
        // Another board's file does not stand in for the one asked for.
        WriteLines(c.type == 11 ? "DORINFO1.DEF" : "DOOR.SYS", DoorSys52());
        int bellsBefore = platform::LocalScreen().bells;
        EXPECT_EQ(ReadEnds(c.type), door::kExitBadDropFile);
        int row = 1;
        if (*c.opening != '\0') {
            EXPECT_EQ(Row(row++), c.opening);
        }
        EXPECT_EQ(Row(row), std::string("ERROR: ") + c.message);
        EXPECT_EQ(platform::LocalScreen().bells - bellsBefore, 4);
        EXPECT_EQ(delays_, std::vector<int>{2000});
    }
}

TEST_F(DropFileTest, MissingDorinfoNamesTheNodesFile) {
    Door.NodeNumber = 3;
    WriteLines("DORINFO1.DEF", Dorinfo13("2"));
    EXPECT_EQ(ReadEnds(7), door::kExitBadDropFile);
    EXPECT_EQ(Row(1), "ERROR: Can't open DORINFO3.DEF");
}

TEST_F(DropFileTest, ADirectoryIsNotADropFile) {
    Write("DOOR.SYS/inside", "x");
    EXPECT_EQ(ReadEnds(11), door::kExitBadDropFile);
    EXPECT_EQ(Row(2), "ERROR: Cannot load DOOR.SYS");
}

// ---- The local logon ----

class LocalLogonTest : public DropFileTest {
protected:
    void Logon(std::string_view keys) {
        platform::ConsoleInjectKeys(keys);
        Read(1);
    }
};

TEST_F(LocalLogonTest, BoxAndPrompt) {
    Logon("Ann Van Dyke\r");
    const std::string top = "\xDA" + std::string(35, '\xC4') + "\xBF";
    const std::string bottom = "\xC0" + std::string(35, '\xC4') + "\xD9";
    EXPECT_EQ(Row(1), "");
    EXPECT_EQ(Row(2), top);
    EXPECT_EQ(Row(3), "\xB3          Local Mode Logon         \xB3");
    EXPECT_EQ(Row(4), bottom);
    EXPECT_EQ(Row(3).size(), 37u);
    EXPECT_EQ(Row(5), "");
    EXPECT_EQ(Row(6), "Please enter your name below (or leave blank for Norvel Quillan):");
    EXPECT_EQ(Row(7), ">Ann Van Dyke");
    EXPECT_EQ(Row(8), "");
    EXPECT_EQ(Door.FirstName, "ANN");
    EXPECT_EQ(Door.LastName, "VANDYKE");
}

TEST_F(LocalLogonTest, GivesTheSysopsCallerFullRights) {
    Logon("ann smith\r");
    EXPECT_TRUE(Door.LocalMode);
    EXPECT_EQ(Door.GraphicsMode, 3);
    EXPECT_TRUE(Door.AnsiCapable);
    EXPECT_EQ(Door.TimeAllowed, 120);
    EXPECT_EQ(Door.SecurityLevel, 255);
    EXPECT_EQ(Door.NodeNumber, 1);
}

TEST_F(LocalLogonTest, OneWordAnswerAsksForTheLastName) {
    Logon("ann\rsmith\r");
    EXPECT_EQ(Door.FirstName, "ANN");
    EXPECT_EQ(Door.LastName, "SMITH");
    EXPECT_EQ(Row(8), "Please enter your last name:");
    EXPECT_EQ(Row(9), ">smith");
}

TEST_F(LocalLogonTest, EmptyAnswerLogsTheSysopOn) {
    Door.SysopFirst = "Bea";
    Door.SysopLast = "de la Cruz";
    Logon("\r");
    EXPECT_EQ(Row(6), "Please enter your name below (or leave blank for Bea de la Cruz):");
    EXPECT_EQ(Door.FirstName, "BEA");
    EXPECT_EQ(Door.LastName, "DE LA CRUZ");
    EXPECT_EQ(Door.SysopFirst, "Bea");
}

TEST_F(LocalLogonTest, TheStatusLineDoesNotEndTheRunWhileTheSysopTypes) {
    ASSERT_TRUE(Door.StatusOn);
    platform::ConsoleInjectKeys("ann smith\r");
    EXPECT_EQ(ReadEnds(1), -1);
    EXPECT_TRUE(Door.StatusOn);
    EXPECT_EQ(Door.LastName, "SMITH");
}

TEST_F(LocalLogonTest, FirstArgumentAboveZeroIsTheNode) {
    struct Case {
        std::vector<std::string> args;
        int node;
    };
    const Case cases[] = {{{"3"}, 3},   {{"12", "x"}, 12}, {{"0"}, 1}, {{"-2"}, 1},
                          {{"/N2"}, 1}, {{"$A"}, 1},       {{}, 1}};
    for (const Case& c : cases) {
        FreshRun();
        SetArgs(c.args);
        Logon("ann smith\r");
        EXPECT_EQ(Door.NodeNumber, c.node) << (c.args.empty() ? "" : c.args[0]);
    }
}

TEST_F(LocalLogonTest, MaxTimeStillCapsTheTwoHours) {
    Door.MaxTime = 90;
    Logon("ann smith\r");
    EXPECT_EQ(Door.TimeAllowed, 90);
}

}  // namespace
