// The control file's second pass: SYSSEC and EXTRA for the chat room.
#include "tests/config/config_fixture.h"
#include "door/config/load_control.h"
#include "door/config/room_settings.h"

namespace config_test {
namespace {

struct RoomCase {
    std::string name;
    std::string file;
    int16_t level;
    std::string extra;
};

void PrintTo(const RoomCase& c, std::ostream* os) { *os << c.name; }

class RoomSettingsRead : public ConfigTest, public ::testing::WithParamInterface<RoomCase> {};

TEST_P(RoomSettingsRead, Values) {
    const RoomCase& c = GetParam();
    WriteFile("PARLOUR.CTL", c.file);
    door::RoomSettings s = door::ReadRoomSettings("PARLOUR");
    EXPECT_EQ(s.SysopLevel, c.level);
    EXPECT_EQ(s.Extra, c.extra);
    EXPECT_TRUE(delays_.empty());
    EXPECT_EQ(Row(1), "");
}

INSTANTIATE_TEST_SUITE_P(
    Files, RoomSettingsRead,
    ::testing::Values(
        RoomCase{"Plain", "SYSSEC 100\r\nEXTRA e:\\chat\\\r\n", 100, "E:\\CHAT\\"},
        RoomCase{"NoExtra", "SYSSEC 100\r\n", 100, ""},
        RoomCase{"LowerCaseKeywords", "sysSec 50\r\nextra /dev/shm/chat/\r\n", 50, "/DEV/SHM/CHAT/"},
        RoomCase{"ExtraKeepsTrailingBlanks", "EXTRA E:\\  \r\nSYSSEC 1\r\n", 1, "E:\\  "},
        RoomCase{"ExtraAlone", "EXTRA\r\nSYSSEC 1\r\n", 1, ""},
        // A line starting with the letters counts; its value starts at column 7.
        RoomCase{"Extras", "SYSSEC 1\r\nEXTRAS /tmp/x\r\n", 1, " /TMP/X"},
        RoomCase{"LastExtraWins", "EXTRA C:\\\r\nSYSSEC 1\r\nEXTRA D:\\\r\n", 1, "D:\\"},
        RoomCase{"LastSysSecWins", "SYSSEC x\r\nSYSSEC 20\r\n", 20, ""},
        RoomCase{"SysSecHex", "SYSSEC $64\r\n", 100, ""}, RoomCase{"SysSecNegative", "SYSSEC -1\r\n", -1, ""},
        RoomCase{"SysSecLow16Bits", "SYSSEC 70000\r\n", 4464, ""},
        RoomCase{"SysSecLow16BitsSigned", "SYSSEC 40000\r\n", -25536, ""},
        // The value starts one column after the keyword, whatever stands there.
        RoomCase{"SysSecWithoutBlank", "SYSSEC123\r\n", 23, ""},
        RoomCase{"AnyLine", "Sysopfirst Ann\r\nSYSSEC 10\r\nBBSTYPE DOORSYS\r\n", 10, ""},
        RoomCase{"BulletinLinesPassedOver",
                 "BULLETIN C:\\B.ASC\r\nBULLANSI C:\\B.ANS\r\nSYSSEC 7\r\nBULLERIP C:\\B.RIP\r\n", 7, ""},
        RoomCase{"LfEndingsNoFinalEnd", "EXTRA /x/\nSYSSEC 9", 9, "/X/"},
        RoomCase{"CtrlZEnds",
                 "SYSSEC 9\r\n\x1a"
                 "SYSSEC 10\r\n",
                 9, ""}),
    [](const auto& tc) { return tc.param.name; });

TEST_F(ConfigTest, SecondPassLeavesTheFirstPassFieldsAlone) {
    WriteFile("PARLOUR.CTL", "MAXTIME 5\r\nMONO\r\nSYSSEC 10\r\n");
    door::ReadRoomSettings("PARLOUR");
    EXPECT_EQ(door::Door.MaxTime, 999);
    EXPECT_TRUE(door::Door.LocalColour);
}

TEST_F(ConfigTest, SecondPassFindsTheFileInAnotherCase) {
    WriteFile("parlour.ctl", "SYSSEC 10\r\n");
    EXPECT_EQ(door::ReadRoomSettings("PARLOUR").SysopLevel, 10);
}

struct RoomFailure {
    std::string name;
    std::string file;
    std::string row1, row2;
};

void PrintTo(const RoomFailure& c, std::ostream* os) { *os << c.name; }

const std::string kMissing = "You forgot to add the sysop security level to the";
const std::string kNotNumber = "The sysop Security level must be a number. In the";
const std::string kLastLine = "last line of your configuration file.";

class RoomSettingsFail : public ConfigTest, public ::testing::WithParamInterface<RoomFailure> {};

TEST_P(RoomSettingsFail, TwoPlainLinesAndExitCode1) {
    const RoomFailure& c = GetParam();
    WriteFile("PARLOUR.CTL", c.file);
    EXPECT_EQ(RoomSettingsEndWith("PARLOUR"), 1);
    EXPECT_EQ(Row(1), c.row1);
    EXPECT_EQ(Row(2), c.row2);
    EXPECT_EQ(Row(3), "");
    // Plain lines: no bells and no pause.
    EXPECT_EQ(platform::LocalScreen().bells, 0);
    EXPECT_TRUE(delays_.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Files, RoomSettingsFail,
    ::testing::Values(RoomFailure{"EmptyFile", "", kMissing, kLastLine},
                      RoomFailure{"NoSysSec", "EXTRA E:\\\r\nMAXTIME 5\r\n", kMissing, kLastLine},
                      RoomFailure{"OnlyComments", ";SYSSEC 100\r\n;MONO\r\n ;x\r\n", kMissing, kLastLine},
                      RoomFailure{"IndentedSysSec", " SYSSEC 100\r\n", kMissing, kLastLine},
                      RoomFailure{"TrailingBlank", "SYSSEC 100 \r\n", kNotNumber, kLastLine},
                      RoomFailure{"EmptyValue", "SYSSEC \r\n", kNotNumber, kLastLine},
                      RoomFailure{"KeywordAlone", "SYSSEC\r\n", kNotNumber, kLastLine},
                      RoomFailure{"Word", "SYSSEC high\r\n", kNotNumber, kLastLine},
                      RoomFailure{"Tab", "SYSSEC 100\t\r\n", kNotNumber, kLastLine},
                      RoomFailure{"Overflow", "SYSSEC 2147483648\r\n", kNotNumber, kLastLine},
                      RoomFailure{"LastIsBad", "SYSSEC 20\r\nSYSSEC x\r\n", kNotNumber, kLastLine}),
    [](const auto& tc) { return tc.param.name; });

// With only the fallback file there is no file for the chat room's own lines.
TEST_F(ConfigTest, SecondPassWithoutItsFile) {
    WriteFile("doorio.ctl", "SYSSEC 100\r\n");
    door::LoadControlFile("PARLOUR.CTL");
    ASSERT_TRUE(door::Loader.UsedFallback);
    EXPECT_EQ(RoomSettingsEndWith("PARLOUR"), door::kExitBadConfig);
    std::string text = Row(1) + " " + Row(2);
    EXPECT_NE(text.find("PARLOUR.CTL"), std::string::npos) << text;
    EXPECT_NE(text.find("SYSSEC"), std::string::npos) << text;
    EXPECT_NE(text.find("EXTRA"), std::string::npos) << text;
}

}  // namespace
}  // namespace config_test
