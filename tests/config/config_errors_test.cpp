// How a bad or missing control file ends the run.
#include "tests/config/config_fixture.h"

namespace config_test {
namespace {

using door::Door;

TEST_F(ConfigTest, ConfigErrorRingsWritesAndPauses) {
    door::ConfigError("Something");
    EXPECT_EQ(Row(1), "ERROR: Something");
    EXPECT_EQ(Row(2), "");
    EXPECT_EQ(platform::LocalScreen().row, 2);
    EXPECT_EQ(delays_, std::vector<int>{2000});
    // All four bells come before the pause.
    EXPECT_EQ(bellsAtDelay_, 4);
    EXPECT_EQ(platform::LocalScreen().bells, 4);
}

TEST_F(ConfigTest, MissingControlAndFallbackFiles) {
    EXPECT_EQ(LoadEndsWith("PARLOUR.CTL"), door::kExitBadConfig);
    EXPECT_EQ(Row(1), "ERROR: Configuration file, PARLOUR.CTL, is missing!");
    EXPECT_EQ(delays_, std::vector<int>{2000});
    EXPECT_EQ(bellsAtDelay_, 4);
}

// What the console showed also goes to the system log, with the node.
TEST_F(ConfigTest, ARefusalGoesToTheSystemLogWithTheNode) {
    WriteFile("PARLOUR.CTL", "STATUS X\r\n");
    SetArgs({"/N7"});
    EXPECT_EQ(LoadEndsWith("PARLOUR.CTL"), door::kExitBadConfig);
    EXPECT_EQ(logged_, std::vector<std::string>{"node 7: ERROR: Invalid parameter"});

    logged_.clear();
    WriteFile("PARLOUR.CTL", "SYSSEC high\r\n");
    EXPECT_EQ(RoomSettingsEndWith("PARLOUR"), door::kExitNoSysopLevel);
    EXPECT_EQ(logged_, (std::vector<std::string>{"node 7: The sysop Security level must be a number. In the",
                                                 "node 7: last line of your configuration file."}));
}

TEST_F(ConfigTest, ADirectoryIsNoControlFile) {
    std::filesystem::create_directory("PARLOUR.CTL");
    EXPECT_EQ(LoadEndsWith("PARLOUR.CTL"), door::kExitBadConfig);
    EXPECT_EQ(Row(1), "ERROR: Configuration file, PARLOUR.CTL, is missing!");
}

struct InvalidCase {
    std::string name;
    std::string line;
};

void PrintTo(const InvalidCase& c, std::ostream* os) { *os << c.name; }

class InvalidParameter : public ConfigTest, public ::testing::WithParamInterface<InvalidCase> {};

TEST_P(InvalidParameter, EndsTheRunWithTheBadConfigCode) {
    WriteFile("PARLOUR.CTL", GetParam().line + "\r\n");
    EXPECT_EQ(LoadEndsWith("PARLOUR.CTL"), door::kExitBadConfig);
    EXPECT_EQ(Row(1), "ERROR: Invalid parameter");
    EXPECT_EQ(delays_, std::vector<int>{2000});
    EXPECT_EQ(bellsAtDelay_, 4);
}

INSTANTIATE_TEST_SUITE_P(Lines, InvalidParameter,
                         ::testing::Values(InvalidCase{"UnsetType", "BBSTYPE UNKNOWN"},
                                           InvalidCase{"NoType", "BBSTYPE"},
                                           InvalidCase{"UnusedCode2", "BBSTYPE 2"},
                                           InvalidCase{"TypeWithTab", "BBSTYPE DOORSYS\t"},
                                           InvalidCase{"StatusOther", "Status maybe"},
                                           InvalidCase{"StatusAlone", "STATUS"},
                                           InvalidCase{"StatusOnOff", "STATUS ONOFF"}),
                         [](const auto& tc) { return tc.param.name; });

TEST_F(ConfigTest, InvalidTypeLateInTheFileAfterEarlierLinesWereApplied) {
    WriteFile("PARLOUR.CTL", "MAXTIME 5\r\nSysopFirst Ann\r\nBBSTYPE QUICK\r\nBBSTYPE BOGUS\r\nMONO\r\n");
    EXPECT_EQ(LoadEndsWith("PARLOUR.CTL"), door::kExitBadConfig);
    EXPECT_EQ(Row(1), "ERROR: Invalid parameter");
    EXPECT_EQ(Door.MaxTime, 5);
    EXPECT_EQ(Door.SysopFirst, "Ann");
    EXPECT_EQ(Door.BbsType, 3);
    EXPECT_TRUE(Door.LocalColour);
}

TEST_F(ConfigTest, ForceLocalDoesNotExcuseAnInvalidType) {
    WriteFile("PARLOUR.CTL", "BBSTYPE UNKNOWN\r\n");
    SetArgs({"/L"});
    EXPECT_EQ(LoadEndsWith("PARLOUR.CTL"), door::kExitBadConfig);
    EXPECT_EQ(Row(1), "ERROR: Invalid parameter");
}

TEST_F(ConfigTest, InvalidLineInTheFallbackFile) {
    WriteFile("doorio.ctl", "STATUS X\r\n");
    EXPECT_EQ(LoadEndsWith("PARLOUR.CTL"), door::kExitBadConfig);
    EXPECT_EQ(Row(1), "ERROR: Invalid parameter");
}

}  // namespace
}  // namespace config_test
