// The door's options, alone and together with the control file.
#include <functional>

#include "tests/config/config_fixture.h"
#include "door/config/load_control.h"
#include "door/config/room_settings.h"

namespace config_test {
namespace {

using door::Door;
using door::Loader;

std::string Flag(bool on) { return on ? "true" : "false"; }

struct OptionCase {
    std::string name;
    std::vector<std::string> args;
    std::function<std::string()> field;
    std::string expected;
};

void PrintTo(const OptionCase& c, std::ostream* os) { *os << c.name; }

std::string Node() { return std::to_string(Door.NodeNumber); }
std::string Drop() { return Door.DropDir; }
std::string Baud() { return std::to_string(Door.LockedBaud); }
std::string Port() { return std::to_string(Door.ComPort); }
std::string Suffix() { return Loader.ConfigSuffix; }
// Everything the options can touch, for the cases that must touch nothing.
std::string All() {
    return Node() + "|" + Drop() + "|" + Baud() + "|" + Port() + "|" + Suffix() + "|" +
           Flag(Loader.ForceLocal) + Flag(Door.LocalScreenOff) + Flag(Door.LocalRip) +
           Flag(Door.NetworkSlicing) + Flag(Door.Utf8Caller);
}
const std::string kUntouched = "1||0|0||falsefalsefalsefalsefalse";

class CommandLine : public ConfigTest, public ::testing::WithParamInterface<OptionCase> {};

TEST_P(CommandLine, Applies) {
    const OptionCase& c = GetParam();
    door::ParseCommandLine(c.args);
    EXPECT_EQ(c.field(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Options, CommandLine,
    ::testing::Values(
        OptionCase{"None", {}, All, kUntouched}, OptionCase{"Node", {"/N5"}, Node, "5"},
        OptionCase{"NodeLowerCase", {"/n7"}, Node, "7"}, OptionCase{"NodeLow8Bits", {"/N300"}, Node, "44"},
        OptionCase{"NodeMalformedIs0", {"/N5x"}, Node, "0"}, OptionCase{"NodeHex", {"/N$C"}, Node, "12"},
        OptionCase{"LaterOptionWins", {"/N2", "/N3"}, Node, "3"},
        OptionCase{"MinusIsNoOption", {"-N5"}, All, kUntouched},
        OptionCase{"NoSlashIsNoOption", {"N5"}, All, kUntouched},
        OptionCase{"LoneSlash", {"/"}, All, kUntouched},
        OptionCase{"UnknownLetter", {"/X5", "/Z"}, All, kUntouched},
        OptionCase{"Empty", {""}, All, kUntouched},
        OptionCase{"DropDirKeepsBackslash", {"/Pc:\\bbs\\node1\\"}, Drop, "C:\\BBS\\NODE1\\"},
        OptionCase{"DropDirGetsBackslash", {"/pc:\\bbs"}, Drop, "C:\\BBS\\"},
        OptionCase{"DropDirAlone", {"/P"}, Drop, "\\"},
        OptionCase{"DropDirLinuxPath", {"/P/home/bbs/node1"}, Drop, "/HOME/BBS/NODE1\\"},
        OptionCase{"LockedBaud", {"/B57600"}, Baud, "57600"},
        OptionCase{"LockedBaudMalformed", {"/B57k"}, Baud, "0"}, OptionCase{"ComPort", {"/c2"}, Port, "2"},
        OptionCase{"Suffix", {"/M12"}, Suffix, "12"},
        OptionCase{"SuffixTwoCharacters", {"/Mabc"}, Suffix, "AB"},
        OptionCase{"SuffixEmpty", {"/M"}, Suffix, ""},
        OptionCase{"ForceLocal", {"/l"}, [] { return Flag(Loader.ForceLocal); }, "true"},
        OptionCase{"ScreenOff", {"/V"}, [] { return Flag(Door.LocalScreenOff); }, "true"},
        OptionCase{"ScreenOffWithValue", {"/vX"}, [] { return Flag(Door.LocalScreenOff); }, "true"},
        OptionCase{"LocalRip", {"/r"}, [] { return Flag(Door.LocalRip); }, "true"},
        OptionCase{"NetworkSlicing", {"/W"}, [] { return Flag(Door.NetworkSlicing); }, "true"},
        OptionCase{"Utf8Caller", {"/U"}, [] { return Flag(Door.Utf8Caller); }, "true"},
        OptionCase{"Utf8CallerLowerCase", {"/u"}, [] { return Flag(Door.Utf8Caller); }, "true"},
        OptionCase{"Together",
                   {"/N4", "node", "/P\\DROP", "-V", "/b2400", "/C1", "/m9", "/L", "/R", "/w", "/u"},
                   All,
                   "4|\\DROP\\|2400|1|9|truefalsetruetruetrue"}),
    [](const auto& tc) { return tc.param.name; });

TEST_F(ConfigTest, NoArgumentsReadsTheControlFile) {
    WriteFile("PARLOUR.CTL", "MAXTIME 5\r\n");
    door::LoadControlFile("PARLOUR.CTL");
    EXPECT_EQ(Door.NodeNumber, 1);
    EXPECT_EQ(Door.DropDir, "");
    EXPECT_EQ(Door.MaxTime, 5);
    EXPECT_EQ(Loader.OpenedName, "PARLOUR.CTL");
}

TEST_F(ConfigTest, LoadControlFileAppliesTheProgramArguments) {
    WriteFile("PARLOUR.CTL", "");
    SetArgs({"/n3", "/pC:\\DROP", "/V", "/u"});
    door::LoadControlFile("PARLOUR.CTL");
    EXPECT_EQ(Door.NodeNumber, 3);
    EXPECT_EQ(Door.DropDir, "C:\\DROP\\");
    EXPECT_TRUE(Door.LocalScreenOff);
    EXPECT_TRUE(Door.Utf8Caller);
}

TEST_F(ConfigTest, SuffixPicksTheFirstPassFileOnly) {
    WriteFile("PARLOUR.CTL", "MAXTIME 5\r\nSYSSEC 100\r\n");
    WriteFile("parlour12.ctl", "MAXTIME 12\r\nSYSSEC 112\r\n");
    SetArgs({"/M12"});
    door::LoadControlFile("PARLOUR.CTL");
    EXPECT_EQ(Door.MaxTime, 12);
    EXPECT_EQ(Loader.OpenedName, "PARLOUR12.CTL");
    EXPECT_EQ(door::ReadRoomSettings("PARLOUR").SysopLevel, 100);
}

TEST_F(ConfigTest, SuffixKeepsTwoCharacters) {
    WriteFile("PARLOURAB.CTL", "MAXTIME 6\r\n");
    SetArgs({"/Mabc"});
    door::LoadControlFile("PARLOUR.CTL");
    EXPECT_EQ(Door.MaxTime, 6);
    EXPECT_EQ(Loader.OpenedName, "PARLOURAB.CTL");
}

TEST_F(ConfigTest, SuffixGoesBeforeTheExtensionOfTheFileName) {
    std::filesystem::create_directory("my.dir");
    WriteFile("my.dir/CONFIG2", "MAXTIME 8\r\n");
    SetArgs({"/M2"});
    door::LoadControlFile("my.dir\\CONFIG");
    EXPECT_EQ(Door.MaxTime, 8);
    EXPECT_EQ(Loader.OpenedName, "my.dir\\CONFIG2");
}

TEST_F(ConfigTest, MissingSuffixedFileFallsBackThenReportsTheSuffixedName) {
    WriteFile("PARLOUR.CTL", "MAXTIME 5\r\n");
    SetArgs({"/M2"});
    EXPECT_EQ(LoadEndsWith("PARLOUR.CTL"), 0);
    EXPECT_EQ(Row(1), "ERROR: Configuration file, PARLOUR2.CTL, is missing!");
    WriteFile("doorio.ctl", "MAXTIME 9\r\n");
    door::LoadControlFile("PARLOUR.CTL");
    EXPECT_EQ(Door.MaxTime, 9);
    EXPECT_TRUE(Loader.UsedFallback);
}

TEST_F(ConfigTest, ForceLocalWinsOverTheFile) {
    WriteFile("PARLOUR.CTL", "BBSTYPE DOORSYS\r\n");
    SetArgs({"/L"});
    door::LoadControlFile("PARLOUR.CTL");
    EXPECT_EQ(Door.BbsType, 1);
    SetArgs({});
    door::LoadControlFile("PARLOUR.CTL");
    EXPECT_EQ(Door.BbsType, 11);
}

TEST_F(ConfigTest, FileWinsOverBaudAndComPortOptions) {
    SetArgs({"/B57600", "/C3"});
    WriteFile("PARLOUR.CTL", "LOCKBAUD 19200\r\nCOMPORT 2\r\n");
    door::LoadControlFile("PARLOUR.CTL");
    EXPECT_EQ(Door.LockedBaud, 19200u);
    EXPECT_EQ(Door.ComPort, 2);
    WriteFile("PARLOUR.CTL", "MAXTIME 5\r\n");
    door::LoadControlFile("PARLOUR.CTL");
    EXPECT_EQ(Door.LockedBaud, 57600u);
    EXPECT_EQ(Door.ComPort, 3);
}

}  // namespace
}  // namespace config_test
