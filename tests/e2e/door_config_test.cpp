// Configuration trouble through the real door: every message on the sysop's
// screen, the exit code, and nothing of it for the caller.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/support/chat_node.h"
#include "tests/support/read_only_mount.h"
#include "tests/support/sysop_console.h"

using namespace support;

namespace {

// What the door directory holds and how the door is started.
struct ConfigCase {
    const char* name;
    // Control-file lines; {"-"} for no PARLOUR.CTL at all. "$CHAT" stands for
    // the chat directory with its trailing slash, "$MISSING" for one that
    // does not exist.
    std::vector<std::string> control;
    std::vector<std::string> fallback;  // lines of "doorio.ctl", when any
    bool dropFile = true;
    std::vector<std::pair<std::string, std::string>> env;
    std::vector<std::string> messages;  // on the console
    int exitCode = 0;
};

void PrintTo(const ConfigCase& c, std::ostream* out) { *out << c.name; }

std::vector<std::string> WithoutLine(const std::string& keyword, std::vector<std::string> lines) {
    std::erase_if(lines, [&](const std::string& line) { return line.rfind(keyword, 0) == 0; });
    return lines;
}

std::vector<std::string> With(std::vector<std::string> lines, const std::string& line) {
    lines.push_back(line);
    return lines;
}

// The usual control file, on the chat directory given by its placeholder.
std::vector<std::string> Usual(const std::string& extra = "$CHAT") { return ControlLines(extra); }

class DoorConfig : public testing::TestWithParam<ConfigCase> {
protected:
    std::string Fill(std::string line) const {
        for (auto [key, value] : {std::pair<std::string, std::string>{"$CHAT", chat_.PathWithSlash()},
                                  {"$MISSING", chat_.PathOf("Not-There/")}}) {
            for (size_t at = line.find(key); at != std::string::npos; at = line.find(key))
                line.replace(at, key.size(), value);
        }
        return line;
    }

    std::unique_ptr<DoorProcess> Start(const ConfigCase& c) {
        if (c.control != std::vector<std::string>{"-"}) {
            std::vector<std::string> lines;
            for (const std::string& line : c.control) lines.push_back(Fill(line));
            WriteControlFile(door_, lines);
        }
        if (!c.fallback.empty()) {
            std::vector<std::string> lines;
            for (const std::string& line : c.fallback) lines.push_back(Fill(line));
            WriteControlFile(door_, lines, "doorio.ctl");
        }
        WriteDisplayFiles(door_);
        if (c.dropFile) door_.WriteFile("DROP/DOOR.SYS", DoorSys({}));
        DoorOptions options;
        options.work_dir = door_.Path();
        options.args = {"/N1", "/PDROP"};
        for (auto [name, value] : c.env) options.env.emplace_back(name, Fill(value));
        return std::make_unique<DoorProcess>(options);
    }

    TempDir chat_ = MakeChatDir();
    TempDir door_ = MakeDoorDir();
};

TEST_P(DoorConfig, TellsTheSysopAndEndsWithItsExitCode) {
    const ConfigCase& c = GetParam();
    std::unique_ptr<DoorProcess> door = Start(c);
    std::optional<ExitStatus> status = door->WaitExit();
    ASSERT_TRUE(status) << door->Dump();
    EXPECT_EQ(*status, (ExitStatus{c.exitCode, 0})) << door->Dump();

    // A message on the top row scrolls away when the door puts the terminal
    // back at exit, so the screen is looked at while the door still ran.
    std::string console = door->Bytes(Side::kConsole);
    for (const std::string& message : c.messages)
        EXPECT_TRUE(EverShown(console, Fill(message))) << "no \"" << Fill(message) << "\"\n" << door->Dump();
    // The refusal itself stays below the screen the door put back, as a
    // plain line on standard error, for the sysop to read once the BBS is back.
    const size_t restored = console.rfind("\x1b[25;1H\r\n");
    for (const std::string& message : c.messages) {
        if (message.rfind("Opening", 0) == 0) continue;
        EXPECT_NE(console.find(Fill(message), restored == std::string::npos ? 0 : restored),
                  std::string::npos)
            << "not after the exit: \"" << Fill(message) << "\"\n"
            << Escaped(console.substr(restored == std::string::npos ? 0 : restored));
    }
    // None of it for the caller, and nobody left in the room.
    std::string caller = door->Bytes(Side::kCaller);
    for (const std::string& message : c.messages)
        EXPECT_EQ(caller.find(Fill(message).substr(0, 20)), std::string::npos) << Escaped(caller);
    EXPECT_EQ(caller.find("ERROR"), std::string::npos) << Escaped(caller);
    EXPECT_EQ(chat_.List(), std::vector<std::string>{});
}

// Errors found before the port is open (the first pass and the drop file).
class DoorConfigBeforePort : public DoorConfig {};

// Such an error ends the run before the port is open: the caller gets nothing.
TEST_P(DoorConfigBeforePort, FirstPassErrorsSendNothingAtAll) {
    const ConfigCase& c = GetParam();
    std::unique_ptr<DoorProcess> door = Start(c);
    ASSERT_TRUE(door->WaitExit()) << door->Dump();
    EXPECT_EQ(Escaped(door->Bytes(Side::kCaller)), "");
    // The bells ring on the console, two before the message and two after.
    std::string bells;
    for (char ch : door->Bytes(Side::kConsole))
        if (ch == '\a') bells += ch;
    EXPECT_EQ(bells.size(), 4u);
}

const char* const kNoLevel[] = {"You forgot to add the sysop security level to the",
                                "last line of your configuration file."};
const char* const kLevelNotNumber[] = {"The sysop Security level must be a number. In the",
                                       "last line of your configuration file."};

std::vector<ConfigCase> BeforePortCases() {
    return {

        ConfigCase{
            "NoControlFile", {"-"}, {}, true, {}, {"ERROR: Configuration file, PARLOUR.CTL, is missing!"}, 2},
        ConfigCase{"InvalidBbsType",
                   With(Usual(), "BBSTYPE NOSUCHBBS"),
                   {},
                   true,
                   {},
                   {"ERROR: Invalid parameter"},
                   2},
        ConfigCase{
            "InvalidStatus", With(Usual(), "STATUS MAYBE"), {}, true, {}, {"ERROR: Invalid parameter"}, 2},
        ConfigCase{"MissingDropFile",
                   Usual(),
                   {},
                   false,
                   {},
                   {"Opening \"DOOR.SYS\".", "ERROR: Cannot load DOOR.SYS"},
                   3},
    };
}

std::vector<ConfigCase> RoomCases() {
    return {
        ConfigCase{"NoSysSec", WithoutLine("SYSSEC", Usual()), {}, true, {}, {kNoLevel[0], kNoLevel[1]}, 1},
        ConfigCase{"SysSecNotANumber",
                   With(WithoutLine("SYSSEC", Usual()), "SYSSEC high"),
                   {},
                   true,
                   {},
                   {kLevelNotNumber[0], kLevelNotNumber[1]},
                   1},
        // The first pass gets by with the fallback; the chat room needs its own file.
        ConfigCase{"OnlyTheFallbackFile",
                   {"-"},
                   Usual(),
                   true,
                   {},
                   {"Configuration file, PARLOUR.CTL, is missing: the chat room",
                    "needs its SYSSEC (sysop security level) and EXTRA (chat directory) lines."},
                   2},
        ConfigCase{"ChatDirMissing",
                   Usual("$MISSING"),
                   {},
                   true,
                   {},
                   {"The chat directory $MISSING (EXTRA line of PARLOUR.CTL) does not exist."},
                   5},
        ConfigCase{"ChatDirWithoutSlash",
                   Usual("/dev/shm"),
                   {},
                   true,
                   {},
                   {"The chat directory /dev/shm (EXTRA line of PARLOUR.CTL) must end in \\ or /."},
                   5},
        ConfigCase{"UnmappedDrive",
                   Usual("E:\\"),
                   {},
                   true,
                   {},
                   {"The chat directory E:\\ cannot be used: drive E: is not mapped to a directory "
                    "(set PARLOUR_DRIVE_E)."},
                   5},
    };
}

std::vector<ConfigCase> AllCases() {
    std::vector<ConfigCase> all = BeforePortCases();
    for (ConfigCase& c : RoomCases()) all.push_back(std::move(c));
    return all;
}

auto CaseName = [](const auto& param) { return std::string(param.param.name); };

INSTANTIATE_TEST_SUITE_P(Errors, DoorConfig, testing::ValuesIn(AllCases()), CaseName);
INSTANTIATE_TEST_SUITE_P(Errors, DoorConfigBeforePort, testing::ValuesIn(BeforePortCases()), CaseName);

TEST(DoorConfigChatDir, AChatDirectoryThatCannotBeWrittenIsRefused) {
    TempDir chat = MakeChatDir();
    // Root writes a directory whatever its mode, not one on a read-only mount.
    ReadOnlyMount readOnly(chat.Path());
    if (geteuid() == 0 && !readOnly.Mount()) GTEST_SKIP() << "root writes anywhere, and no read-only mounts here";
    if (geteuid() != 0) {
        ASSERT_EQ(chmod(chat.Path().c_str(), 0500), 0);
    }
    ChatNode node(chat, {});
    std::optional<ExitStatus> status = node.Door().WaitExit();
    chmod(chat.Path().c_str(), 0700);
    readOnly.Unmount();
    ASSERT_TRUE(status) << node.Door().Dump();
    EXPECT_EQ(*status, (ExitStatus{5, 0}));
    // Named as the control file has it, not upper-cased.
    EXPECT_TRUE(EverShown(
        node.Door().Bytes(Side::kConsole),
        "The chat directory " + chat.PathWithSlash() + " (EXTRA line of PARLOUR.CTL) cannot be written."))
        << node.Door().Dump();
}

// With the local screen off (/V) nothing is drawn, and the refusal still
// reaches the sysop: a plain line on standard error once the door has ended.
TEST(DoorConfigScreenOff, TheRefusalIsOnStandardError) {
    TempDir chat = MakeChatDir();
    TempDir dir = MakeDoorDir();
    WriteControlFile(dir, ControlLines(chat.PathWithSlash()));
    WriteDisplayFiles(dir);
    DoorOptions options;
    options.work_dir = dir.Path();
    options.args = {"/N4", "/PDROP", "/V"};
    DoorProcess door(std::move(options));
    std::optional<ExitStatus> status = door.WaitExit();
    ASSERT_TRUE(status) << door.Dump();
    EXPECT_EQ(*status, (ExitStatus{3, 0}));
    EXPECT_NE(door.Bytes(Side::kConsole).find("ERROR: Cannot load DOOR.SYS"), std::string::npos)
        << Escaped(door.Bytes(Side::kConsole));
    EXPECT_EQ(Escaped(door.Bytes(Side::kCaller)), "");
}

TEST(DoorConfigChatDir, AMappedDriveLetterIsTheChatDirectory) {
    TempDir chat = MakeChatDir();
    DoorOptions options;
    options.env = {{"PARLOUR_DRIVE_E", chat.Path()}};
    // The control file says E:\ instead of the directory itself.
    TempDir unused = MakeChatDir();
    ChatNode node(unused, {}, {"EXTRA E:\\"}, options);
    ASSERT_TRUE(node.EnterRoom());
    EXPECT_TRUE(node.Door().WaitFor([&](const Terminal&, const Terminal&) {
        return chat.Exists("ONNOW1.DAT");
    })) << node.Door().Dump();
    EXPECT_EQ(unused.List(), std::vector<std::string>{});
    node.Type("/x\r");
    ASSERT_TRUE(node.Door().WaitText(Side::kCaller, "GOODBYE PAGE")) << node.Door().Dump();
    EXPECT_FALSE(chat.Exists("ONNOW1.DAT"));
}

}  // namespace
