// Files delivered to a RIPscrip terminal by the real door: the file question
// and its repeat rules, the transfer through the per-node batch file (a
// stand-in that records what it was given, and the shipped one sending with
// lrzsz to lrzsz's receiver and to a strict YMODEM-G one), the sysop's photo, files the door lacks, and
// callers who go quiet or hang up while a question or a transfer runs.
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/ascii.h"
#include "tests/e2e/rip_lines_expected.h"
#include "tests/support/attacker.h"
#include "tests/support/rip_terminal.h"
#include "tests/support/room_fixture.h"
#include "tests/support/room_traffic.h"

using namespace support;

namespace {

// How the terminal answers the questions for one file, one entry per
// question (the last one repeated): an answer, or one of these.
constexpr const char* kHeld = "<held>";             // the door's own stamp
constexpr const char* kStale = "<stale>";           // the same size, another date
constexpr const char* kOtherSize = "<other size>";  // the same date, another size
constexpr const char* kSilent = "<silent>";         // no answer at all

// The size in the door's stamp "1." size "." date "." time.
std::string SizeOf(const std::string& stamp) { return stamp.substr(2, stamp.find('.', 2) - 2); }
std::string DateOf(const std::string& stamp) { return stamp.substr(stamp.find('/') - 2, 8); }

FileAnswerer AnswersFor(const std::string& file, const std::vector<std::string>& answers) {
    return [file, answers](const FileQuestion& q) -> std::optional<std::string> {
        if (q.name != file) return q.stamp;
        const std::string& a = answers[std::min(static_cast<size_t>(q.asked), answers.size()) - 1];
        if (a == kHeld) return q.stamp;
        if (a == kSilent) return std::nullopt;
        if (a == kStale) return "1." + SizeOf(q.stamp) + ".01/01/80.00:00:00";
        if (a == kOtherSize)
            return "1." + std::to_string(std::stoul(SizeOf(q.stamp)) + 1) + "." + DateOf(q.stamp) +
                   ".00:00:00";
        return a;
    };
}

// A batch file that sends nothing and tells what it was given: its
// arguments, the copy (bytes, date) and what the chat directory held.
std::string RecordingBatch(const TempDir& chat) {
    return "d=$(dirname \"$1\")\n"
           "{ echo \"$#\"; echo \"$1\"; } > ARGS.TXT\n"
           "cat \"$1\" > COPY.BIN\n"
           "stat -c %Y \"$1\" > COPYTIME.TXT\n"
           "ls -1 \"$d\" > COPYDIR.TXT\n"
           "ls -1 '" +
           chat.Path() + "' > CHATDIR.TXT\n";
}

std::string Lines(std::initializer_list<const char*> lines) {
    std::string out;
    for (const char* line : lines) out += std::string(line) + "\n";
    return out;
}

std::string Mtime(const std::string& path) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) return "(none)";
    return std::to_string(st.st_mtime) + "\n";
}

// The directory a batch file's argument names: the copy's private
// staging directory ("" when the argument was not recorded).
std::string StagedDir(const std::optional<std::string>& recorded) {
    if (!recorded) return "";
    std::string path = recorded->substr(0, recorded->find('\n'));
    return path.substr(0, path.rfind('/'));
}

// The copy is staged where only this user can write, outside the chat directory.
void ExpectPrivateStaging(const TempDir& chat, const std::string& dir) {
    ASSERT_FALSE(dir.empty());
    EXPECT_NE(dir.rfind(chat.Path(), 0), 0u) << dir;
    EXPECT_NE(dir.find("/parlour-node"), std::string::npos) << dir;
}

// Nothing of a transfer is left in the chat directory.
void ExpectNoTransferLeft(const TempDir& chat, int node) {
    for (const std::string& name : chat.List()) {
        EXPECT_NE(name, "NODE" + std::to_string(node)) << "transfer directory left behind";
        EXPECT_NE(name, "INCOM.DAT") << "incoming marker left behind";
    }
}

// --- The file question -------------------------------------------------------------------

struct QuestionCase {
    const char* name;
    std::vector<std::string> answers;  // for LOGO2.ICN
    int questions;                     // how often it is asked
    bool sent;
    int node = 1;
};
void PrintTo(const QuestionCase& c, std::ostream* out) { *out << c.name; }

class RipQuestion : public testing::TestWithParam<QuestionCase> {
protected:
    TempDir chat_ = MakeChatDir();
};

TEST_P(RipQuestion, AnswersDecideWhetherTheIconIsSent) {
    const QuestionCase& c = GetParam();
    DoorFiles files = SampleMedia();
    const std::string batch = "upload" + std::to_string(c.node) + ".bat";
    files.emplace_back(batch, RecordingBatch(chat_));
    ChatNode node(chat_, Caller(1, c.node), {}, RipOptions('1', AnswersFor("LOGO2.ICN", c.answers)), files);
    DoorProcess& door = node.Door();
    ASSERT_TRUE(EnterRipRoom(node));
    const std::string bytes = door.Bytes(Side::kCaller);
    int asked = 0;
    for (const FileQuestion& q : door.Questions()) asked += q.name == "LOGO2.ICN";
    EXPECT_EQ(asked, c.questions);
    const TempDir& dir = node.DoorDir();
    EXPECT_EQ(dir.Exists("ARGS.TXT"), c.sent);
    EXPECT_EQ(bytes.find("!|9\x1b"
                         "06040000<>") != std::string::npos,
              c.sent);
    if (c.sent) {
        // One argument: the copy's full name in this node's transfer directory,
        // a copy with the door's bytes and date; the marker stood meanwhile.
        std::optional<std::string> args = dir.ReadFile("ARGS.TXT");
        const std::string staged = StagedDir(args.has_value() ? std::optional(args->substr(2)) : args);
        ExpectPrivateStaging(chat_, staged);
        EXPECT_EQ(args, "1\n" + staged + "/LOGO2.ICN\n");
        EXPECT_FALSE(std::filesystem::exists(staged)) << "staging directory left behind";
        EXPECT_EQ(dir.ReadFile("COPY.BIN"), dir.ReadFile("LOGO2.ICN"));
        EXPECT_EQ(dir.ReadFile("COPYTIME.TXT"), Mtime(dir.PathOf("LOGO2.ICN")));
        EXPECT_EQ(dir.ReadFile("COPYDIR.TXT"), Lines({"LOGO2.ICN"}));
        EXPECT_EQ(dir.ReadFile("CHATDIR.TXT"), Lines({"INCOM.DAT"}));
        // Block mode, the transfer, then the terminal's screen goes on.
        std::vector<std::string> after = {"!|1F030000LOGO2.ICN",
                                          c.answers.back() == "0" ? "0" : "",
                                          Query("$BLIP$"),
                                          "!:!",
                                          "!|9\x1b"
                                          "06040000<>",
                                          "!|!",
                                          "",
                                          "",  // the colour change, its line ended
                                          "!|!",
                                          "!|1I531F00010LOGO2"};
        std::vector<std::string> lines = StreamLines(bytes);
        size_t last = 0;
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i] == "!|1F030000LOGO2.ICN") last = i;
        std::vector<std::string> got(
            lines.begin() + static_cast<long>(last),
            lines.begin() + static_cast<long>(std::min(lines.size(), last + after.size())));
        after[1] = got.size() > 1 ? got[1] : "";  // the echoed answer
        EXPECT_EQ(got, after);
    }
    ExpectNoTransferLeft(chat_, c.node);
    EXPECT_TRUE(chat_.Exists("ONNOW" + std::to_string(c.node) + ".DAT"));
}

INSTANTIATE_TEST_SUITE_P(
    Answers, RipQuestion,
    testing::Values(QuestionCase{"ANoughtIsTakenAtOnce", {"0"}, 1, true},
                    QuestionCase{"TheSameCopyTwiceIsHeld", {kHeld}, 2, false},
                    QuestionCase{"ACopyOfAnotherDateIsSentAgain", {kStale}, 2, true},
                    QuestionCase{"ACopyOfAnotherSizeIsSentAgain", {kOtherSize}, 2, true},
                    // Line noise: the round is asked again, twice.
                    QuestionCase{
                        "TwoDifferentAnswersAreAskedAgain", {"1.77.01/01/80.00:00:00", kHeld}, 4, false},
                    QuestionCase{"GarbageTwiceIsAskedAgain", {"xyzzy", "xyzzy", kHeld}, 4, false},
                    QuestionCase{"AnAnswerWithAQIsAskedAgain", {"Q?", kHeld}, 3, false},
                    QuestionCase{"AnEmptyAnswerIsAskedAgain", {"", "", kHeld}, 4, false},
                    QuestionCase{"NodeTwelveHasItsOwnBatchFileAndDirectory", {"0"}, 1, true, 12}),
    [](const auto& param) { return std::string(param.param.name); });

// An entry in the chat directory under the name the staging directory had
// there (here a link into someone else's directory) is neither used nor
// removed: the copy is staged privately and sent from there.
TEST(RipDeliveryStaging, APlantedEntryInTheChatDirectoryIsNeitherUsedNorRemoved) {
    TempDir chat = MakeChatDir();
    TempDir victim{"/tmp/parlour-victim-XXXXXX"};
    victim.WriteFile("KEEP.TXT", "keep");
    ASSERT_EQ(symlink(victim.Path().c_str(), chat.PathOf("NODE1").c_str()), 0);
    DoorFiles files = SampleMedia();
    files.emplace_back("upload1.bat", RecordingBatch(chat));
    ChatNode node(chat, Caller(1), {}, RipOptions('1', AnswersFor("LOGO2.ICN", {"0"})), files);
    ASSERT_TRUE(EnterRipRoom(node));
    EXPECT_EQ(node.Door().Bytes(Side::kCaller).find("CAN NOT CREATE"), std::string::npos);
    std::optional<std::string> args = node.DoorDir().ReadFile("ARGS.TXT");
    ASSERT_TRUE(args);
    const std::string staged = StagedDir(args->substr(2));
    ExpectPrivateStaging(chat, staged);
    EXPECT_EQ(node.DoorDir().ReadFile("COPY.BIN"), node.DoorDir().ReadFile("LOGO2.ICN"));
    EXPECT_EQ(victim.List(), std::vector<std::string>{"KEEP.TXT"});
    EXPECT_EQ(chat.List(), (std::vector<std::string>{"NODE1", "ONNOW1.DAT"}));
}

// In the README's group set-up (2770, no sticky bit) any member of the
// group may rename what is in the chat directory. While the batch file
// runs, another member (nobody, whose group owns the directory) tries to
// move the copy's directory away and put one of theirs with a link in its
// place: it cannot, and the batch file reads the door's copy.
TEST(RipDeliveryStaging, AnotherMemberOfTheGroupCannotSwapTheCopy) {
    TempDir chat = MakeChatDir();
    struct passwd* nobody = getpwnam("nobody");
    ASSERT_NE(nobody, nullptr);
    ASSERT_EQ(chown(chat.Path().c_str(), 0, nobody->pw_gid), 0) << "the test needs root";
    ASSERT_EQ(chmod(chat.Path().c_str(), 02770), 0);
    TempDir victim{"/tmp/parlour-victim-XXXXXX"};
    victim.WriteFile("SECRET", "TOPSECRET");
    ASSERT_EQ(chmod(victim.Path().c_str(), 0755), 0);
    DoorFiles files = SampleMedia();
    files.emplace_back("upload1.bat",
                       "echo \"$1\" > STARTED.TXT\nwhile [ ! -e GO.TXT ]; do sleep 0.05; done\n"
                       "cat \"$1\" > COPY.BIN\n");
    ChatNode node(chat, Caller(1), {}, RipOptions('1', AnswersFor("LOGO2.ICN", {"0"})), files);
    DoorProcess& door = node.Door();
    ASSERT_TRUE(door.WaitFor([&](const Terminal&, const Terminal&) {
        return node.DoorDir().ReadFile("STARTED.TXT").value_or("").find('\n') != std::string::npos;
    })) << door.Dump();
    const std::string staged = StagedDir(node.DoorDir().ReadFile("STARTED.TXT"));
    const bool swapped = PlantAsNobody({{Plant::kRename, chat.PathOf("STOLEN"), staged},
                                        {Plant::kDirectory, staged, ""},
                                        {Plant::kSymlink, staged + "/LOGO2.ICN", victim.PathOf("SECRET")}});
    EXPECT_FALSE(swapped) << staged << " could be swapped";
    node.DoorDir().WriteFile("GO.TXT", "");
    ASSERT_TRUE(door.WaitBytes(Side::kCaller, "!|1I531F00010LOGO2")) << door.Dump();
    const std::string sent = node.DoorDir().ReadFile("COPY.BIN").value_or("");
    EXPECT_EQ(sent.find("TOPSECRET"), std::string::npos) << "the planted file was sent";
    EXPECT_TRUE(sent == node.DoorDir().ReadFile("LOGO2.ICN"))
        << "the batch file did not read the door's copy";
    EXPECT_EQ(victim.List(), std::vector<std::string>{"SECRET"});
}

// --- Files the door lacks, the sysop's photo ----------------------------------------------

TEST(RipDeliveryFiles, AFileMissingFromTheDoorDirectoryIsNotOfferedAndTheSysopIsTold) {
    TempDir chat = MakeChatDir();
    DoorFiles files;
    for (auto& file : SampleMedia())
        if (file.first != "LOGO2.ICN") files.push_back(file);
    ChatNode node(chat, Caller(1), {}, RipOptions('1'), files);
    DoorProcess& door = node.Door();
    ASSERT_TRUE(EnterRipRoom(node));
    EXPECT_EQ(door.Bytes(Side::kCaller).find("LOGO2.ICN"), std::string::npos);
    EXPECT_NE(door.Bytes(Side::kCaller).find("!|1I531F00010LOGO2\r\n"), std::string::npos);
    EXPECT_NE(door.Bytes(Side::kConsole).find("File LOGO2.ICN missing - not sent"), std::string::npos)
        << door.Dump();
}

struct PhotoCase {
    const char* name;
    const char* sysopLast;
    const char* photoFile;  // in the door directory, or nullptr
    const char* shown;
};
void PrintTo(const PhotoCase& c, std::ostream* out) { *out << c.name; }

class RipPhoto : public testing::TestWithParam<PhotoCase> {};

TEST_P(RipPhoto, TheFarewellShowsTheSysopsPhotoOrNone) {
    const PhotoCase& c = GetParam();
    TempDir chat = MakeChatDir();
    DoorFiles files = SampleMedia();
    if (c.photoFile) files.emplace_back(c.photoFile, "not really a photo");
    ChatNode node(chat, Caller(1), {std::string("SysopLast ") + c.sysopLast}, RipOptions('2'), files);
    DoorProcess& door = node.Door();
    ASSERT_TRUE(EnterRipRoom(node));
    ASSERT_TRUE(Click(door, "^M/X^M"));
    ASSERT_TRUE(door.WaitBytes(Side::kCaller, std::string(rip_expected::kGoodbyeField) + "\r\n"))
        << door.Dump();
    const std::string bytes = door.Bytes(Side::kCaller);
    EXPECT_NE(bytes.find(std::string("!|1F030000") + c.shown + "\r\n"), std::string::npos) << door.Dump();
    EXPECT_NE(bytes.find(std::string("!|1p0000") + c.shown + "\r\n"), std::string::npos) << door.Dump();
}

INSTANTIATE_TEST_SUITE_P(
    Photos, RipPhoto,
    testing::Values(PhotoCase{"NoPhotoShowsNone", "Vance", nullptr, "NONE.jpg"},
                    PhotoCase{"ThePhotoOfTheLastName", "Vance", "Vance.jpg", "Vance.jpg"},
                    PhotoCase{"TheFirstEightLetters", "Montgomery", "Montgome.jpg", "Montgome.jpg"}),
    [](const auto& param) { return std::string(param.param.name); });

// --- Callers that go quiet or hang up ------------------------------------------------------

enum class End { kHangUp, kTimeUp, kTerminate };

struct QuietCase {
    const char* name;
    End end;
    bool inTransfer;  // the batch file is running, else the question waits
};
void PrintTo(const QuietCase& c, std::ostream* out) { *out << c.name; }

class RipQuiet : public testing::TestWithParam<QuietCase> {
protected:
    TempDir chat_ = MakeChatDir();
};

TEST_P(RipQuiet, TheRunEndsAtOnceAndLeavesNothingBehind) {
    const QuietCase& c = GetParam();
    DoorFiles files = SampleMedia();
    // A transfer that never ends by itself.
    files.emplace_back("upload1.bat", "echo \"$1\" > STARTED.TXT\nexec sleep 600\n");
    CallerSpec caller = Caller(1);
    caller.minutes = 6;
    ChatNode node(chat_, caller, {}, RipOptions('1', AnswersFor("LOGO2.ICN", {c.inTransfer ? "0" : kSilent})),
                  files);
    DoorProcess& door = node.Door();
    std::string staged;
    if (c.inTransfer) {
        ASSERT_TRUE(door.WaitFor([&](const Terminal&, const Terminal&) {
            return node.DoorDir().Exists("STARTED.TXT");
        })) << door.Dump();
        staged = StagedDir(node.DoorDir().ReadFile("STARTED.TXT"));
        ExpectPrivateStaging(chat_, staged);
        EXPECT_TRUE(std::filesystem::exists(staged));
        EXPECT_TRUE(chat_.Exists("INCOM.DAT"));
    } else {
        ASSERT_TRUE(door.WaitBytes(Side::kCaller, "!|1F030000LOGO2.ICN\r\n")) << door.Dump();
    }
    switch (c.end) {
    case End::kHangUp: door.HangUp(); break;
    case End::kTerminate: door.Terminate(SIGTERM); break;
    case End::kTimeUp:
        // The sysop takes ten minutes of the six left: the key wait ends the run.
        door.SendConsole("\x1b[19~");
        door.SendConsole("\x1b[19~");
        break;
    }
    std::optional<ExitStatus> status = door.WaitExit();
    ASSERT_TRUE(status) << door.Dump();
    EXPECT_EQ(*status, (ExitStatus{0, 0}));
    // It never went on with the title screen.
    EXPECT_EQ(door.Bytes(Side::kCaller).find("!|1I531F00010LOGO2"), std::string::npos);
    ExpectNoTransferLeft(chat_, 1);
    if (!staged.empty()) {
        EXPECT_FALSE(std::filesystem::exists(staged)) << "staging directory left behind";
    }
    EXPECT_FALSE(chat_.Exists("ONNOW1.DAT"));
}

INSTANTIATE_TEST_SUITE_P(Ends, RipQuiet,
                         testing::Values(QuietCase{"HangUpWhileAsked", End::kHangUp, false},
                                         QuietCase{"TimeUpWhileAsked", End::kTimeUp, false},
                                         QuietCase{"HangUpDuringTheTransfer", End::kHangUp, true},
                                         QuietCase{"TerminatedDuringTheTransfer", End::kTerminate, true}),
                         [](const auto& param) { return std::string(param.param.name); });

// A node in the room: the arrival sound is being sent when the caller hangs
// up; the presence file goes too.
TEST(RipQuietInRoom, AHangUpDuringTheArrivalSoundsTransferEndsTheRunAndLeavesTheRoom) {
    TempDir chat = MakeChatDir();
    DoorFiles files = SampleMedia();
    files.emplace_back("upload1.bat", "echo started > STARTED.TXT\nexec sleep 600\n");
    // The sounds are held at entry; when someone arrives the terminal has lost COMM_ON.WAV.
    FileAnswerer answer = [](const FileQuestion& q) -> std::optional<std::string> {
        if (q.name == "COMM_ON.WAV" && q.asked > 2) return "0";
        return q.stamp;
    };
    ChatNode rip(chat, Caller(1), {}, RipOptions('2', answer), files);
    ASSERT_TRUE(EnterRipRoom(rip));
    ASSERT_TRUE(
        rip.Door().WaitFor([&](const Terminal&, const Terminal&) { return chat.Exists("ONNOW1.DAT"); }));
    ChatNode bob(chat, Caller(2));
    ASSERT_TRUE(bob.EnterRoom());
    ASSERT_TRUE(rip.Door().WaitFor([&](const Terminal&, const Terminal&) {
        return rip.DoorDir().Exists("STARTED.TXT");
    })) << rip.Door().Dump();
    rip.Door().HangUp();
    std::optional<ExitStatus> status = rip.Door().WaitExit();
    ASSERT_TRUE(status) << rip.Door().Dump();
    EXPECT_EQ(*status, (ExitStatus{0, 0}));
    EXPECT_FALSE(chat.Exists("ONNOW1.DAT"));
    ExpectNoTransferLeft(chat, 1);
    // Bob's room goes on without Alice.
    EXPECT_TRUE(bob.Door().WaitFor([](const Terminal& caller, const Terminal&) {
        return !caller.screen.Contains("[ALICE on node 1]");
    })) << bob.Door().Dump();
}

// A batch file that starts a program in a session of its own (setsid): it
// ends with the batch file, whether that ends by itself or the caller hangs
// up while it runs.
struct LeftoverCase {
    const char* name;
    bool hangUp;
};
void PrintTo(const LeftoverCase& c, std::ostream* out) { *out << c.name; }

class RipLeftover : public testing::TestWithParam<LeftoverCase> {};

bool Alive(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(in, line)) return false;
    size_t close = line.rfind(')');
    return close != std::string::npos && close + 2 < line.size() && line[close + 2] != 'Z';
}

TEST_P(RipLeftover, WhatTheBatchFileStartedEndsWithIt) {
    TempDir chat = MakeChatDir();
    DoorFiles files = SampleMedia();
    files.emplace_back(
        "upload1.bat",
        "setsid sh -c 'echo $$ > CHILD.TXT.new; mv CHILD.TXT.new CHILD.TXT; exec sleep 600' &\n"
        "while [ ! -e CHILD.TXT ]; do sleep 0.05; done\n" +
            std::string(GetParam().hangUp ? "exec sleep 600\n" : ""));
    ChatNode node(chat, Caller(1), {}, RipOptions('1', AnswersFor("LOGO2.ICN", {"0"})), files);
    DoorProcess& door = node.Door();
    ASSERT_TRUE(door.WaitFor([&](const Terminal&, const Terminal&) {
        return node.DoorDir().Exists("CHILD.TXT");
    })) << door.Dump();
    const pid_t child = std::stoi(node.DoorDir().ReadFile("CHILD.TXT").value_or("0"));
    ASSERT_GT(child, 0);
    if (GetParam().hangUp) {
        door.HangUp();
        ASSERT_TRUE(door.WaitExit()) << door.Dump();
    } else {
        ASSERT_TRUE(door.WaitBytes(Side::kCaller, "!|1I531F00010LOGO2")) << door.Dump();
    }
    const bool gone =
        door.WaitFor([&](const Terminal&, const Terminal&) { return !Alive(child); }, milliseconds(10000));
    if (!gone) ::kill(child, SIGKILL);
    EXPECT_TRUE(gone) << "the batch file's child " << child << " outlived it";
}

INSTANTIATE_TEST_SUITE_P(Ends, RipLeftover,
                         testing::Values(LeftoverCase{"TheBatchFileEndsByItself", false},
                                         LeftoverCase{"TheCallerHangsUpMeanwhile", true}),
                         [](const auto& param) { return std::string(param.param.name); });

// --- A real transfer ------------------------------------------------------------------------

struct TransferCase {
    const char* name;
    char version;
    const char* file;   // the file the terminal lacks
    bool atFarewell;    // delivered when the caller leaves
    std::string after;  // the line the door sends once it is over
    CallerLink link = CallerLink::kSerial;
    const char* driver = nullptr;  // FOSSIL or XFOSSIL: the line on standard input and output
};
void PrintTo(const TransferCase& c, std::ostream* out) { *out << c.name; }

class RipTransfer : public testing::TestWithParam<TransferCase> {
protected:
    TempDir chat_ = MakeChatDir();
    TempDir received_{"/tmp/parlour-received-XXXXXX"};
};

std::string ShippedBatch() {
    std::ifstream in(std::string(PARLOUR_SOURCE_DIR) + "/sample/upload1.bat", std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

// The file as it landed, whatever case the receiver gave its name.
std::optional<std::string> Received(const TempDir& dir, const std::string& name) {
    for (const std::string& entry : dir.List())
        if (platform::AsciiUpper(entry) == platform::AsciiUpper(name)) return dir.ReadFile(entry);
    return std::nullopt;
}

TEST_P(RipTransfer, TheShippedBatchFileSendsTheFileWithLrzsz) {
    const TransferCase& c = GetParam();
    ASSERT_EQ(access("/usr/bin/rb", X_OK), 0) << "lrzsz's receiver rb is needed (apt-get install lrzsz)";
    DoorFiles files = SampleMedia();
    files.emplace_back("upload1.bat", ShippedBatch());
    DoorOptions options = RipOptions(c.version, AnswersFor(c.file, {"0"}));
    options.rip.receiver = {"rb"};
    options.rip.receiver_dir = received_.Path();
    options.caller = c.link;
    std::vector<std::string> control;
    if (c.driver) control.push_back(c.driver);
    ChatNode node(chat_, Caller(1), control, options, files);
    DoorProcess& door = node.Door();
    constexpr milliseconds kTransferBound{90000};
    if (c.atFarewell) {
        ASSERT_TRUE(EnterRipRoom(node));
        ASSERT_TRUE(Click(door, "^M/X^M"));
    }
    ASSERT_TRUE(door.WaitFor([](const Terminal& caller, const Terminal&) { return caller.transfers >= 1; },
                             kTransferBound))
        << door.Dump();
    std::optional<std::string> got = Received(received_, c.file);
    ASSERT_TRUE(got) << "nothing received\n" << door.Dump();
    EXPECT_EQ(*got, node.DoorDir().ReadFile(c.file));
    // The door goes on with the screen once the transfer is over.
    ASSERT_TRUE(door.WaitBytes(Side::kCaller, c.after + "\r\n", kTransferBound)) << door.Dump();
    ExpectNoTransferLeft(chat_, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Files, RipTransfer,
    testing::Values(TransferCase{"AnIconInBlockMode", '1', "LOGO2.ICN", false, kTitleField},
                    TransferCase{"ASoundByXfer", '2', "comcodes.wav", false, Query("$)comcodes.wav$")},
                    TransferCase{"APictureAtTheFarewell", '2', "NONE.jpg", true, rip_expected::kGoodbyeField},
                    // The line the BBS hands over on standard input and output.
                    TransferCase{"OverTheFossilLine", '1', "LOGO2.ICN", false, kTitleField,
                                 CallerLink::kStdioTerminal, "FOSSIL"},
                    TransferCase{"OverASocketTheBbsSetUp", '1', "LOGO2.ICN", false, kTitleField,
                                 CallerLink::kStdio, "XFOSSIL"}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace

// --- A strict YMODEM-G receiver ----------------------------------------------------------------

// A terminal that lacks every file, with a receiver that asks at once and
// never retries: every file of a whole session arrives whole under the name
// the door asked about, each transfer ends with the batch's empty block 0,
// and the door's lines after each transfer reach the screen, not the
// receiver (whose late requests would come back as the next answer).
struct StrictCase {
    const char* name;
    char version;
    CallerLink link;
    const char* driver;  // FOSSIL or XFOSSIL, or nullptr for the UART driver
};
void PrintTo(const StrictCase& c, std::ostream* out) { *out << c.name; }

class RipStrictReceiver : public testing::TestWithParam<StrictCase> {
protected:
    TempDir chat_ = MakeChatDir();
    TempDir received_{"/tmp/parlour-received-XXXXXX"};
};

TEST_P(RipStrictReceiver, EveryFileArrivesWholeAndTheDoorsNextLinesArriveIntact) {
    const StrictCase& c = GetParam();
    ASSERT_EQ(access("/usr/bin/sb", X_OK), 0) << "lrzsz's sender sb is needed (apt-get install lrzsz)";
    const bool version2 = c.version == '2';
    const std::vector<std::string> sent =
        version2
            ? std::vector<std::string>{"LOGO2.BMP", "comcodes.wav", "COMM_ON.WAV", "COMM_off.WAV", "NONE.jpg"}
            : std::vector<std::string>{"LOGO2.ICN", "DCEARTH.ICN"};
    DoorFiles files = SampleMedia();
    files.emplace_back("upload1.bat", ShippedBatch());
    DoorOptions options = RipOptions(c.version, [](const FileQuestion&) { return std::string("0"); });
    options.rip.receiver = {YMODEM_G_RECEIVE_BIN};
    options.rip.receiver_dir = received_.Path();
    options.caller = c.link;
    std::vector<std::string> control;
    if (c.driver) control.push_back(c.driver);
    ChatNode node(chat_, Caller(1), control, options, files);
    DoorProcess& door = node.Door();
    constexpr milliseconds kSessionBound{120000};
    const size_t atTitle = sent.size() - 1;  // all but the farewell's
    // The door waits for the click once the title screen is out and the
    // last transfer before it is over (its "!|!" follows the request).
    const std::string lastRequest = version2 ? "$XFER(RECEIVE,YMODEMG,IMAGE)$\r\n"
                                             : "!|9\x1b"
                                               "06040000<>\r\n";
    ASSERT_TRUE(door.WaitFor(
        [&](const Terminal& caller, const Terminal&) {
            const size_t at = caller.bytes.rfind(lastRequest);
            return caller.transfers >= static_cast<int>(atTitle) &&
                   caller.bytes.find(std::string(kTitleField) + "\r\n") != std::string::npos &&
                   at != std::string::npos &&
                   caller.bytes.compare(at + lastRequest.size(), 5, "!|!\r\n") == 0;
        },
        kSessionBound))
        << door.Dump();
    ASSERT_TRUE(Click(door, "^M"));
    ASSERT_TRUE(door.WaitText(Side::kCaller, "[" + node.FirstName() + "]", kSessionBound)) << door.Dump();
    ASSERT_TRUE(Click(door, "^M/X^M"));
    ASSERT_TRUE(
        door.WaitBytes(Side::kCaller, std::string(rip_expected::kGoodbyeField) + "\r\n", kSessionBound))
        << door.Dump();
    ASSERT_TRUE(door.WaitFor([&](const Terminal& caller, const Terminal&) {
        return caller.transfers >= static_cast<int>(sent.size());
    })) << door.Dump();

    const std::vector<FileQuestion> questions = door.Questions();
    const std::string bytes = door.Bytes(Side::kCaller);
    std::vector<int> exits;
    door.WaitFor([&](const Terminal& caller, const Terminal&) {
        exits = caller.transfer_exits;
        return true;
    });
    EXPECT_EQ(exits, std::vector<int>(sent.size(), 0)) << door.Dump();
    std::vector<std::string> names = sent;
    std::sort(names.begin(), names.end());
    EXPECT_EQ(received_.List(), names);
    for (const std::string& name : sent) {
        EXPECT_EQ(received_.ReadFile(name), node.DoorDir().ReadFile(name)) << name;
        // A "0" is taken at once: a second question means the answer was spoilt.
        int asked = 0;
        for (const FileQuestion& q : questions) asked += q.name == name;
        EXPECT_EQ(asked, 1) << name << "\n" << Escaped(bytes);
    }
    // Right after each transfer the door's "!|!" reached the screen.
    const std::vector<std::string> lines = StreamLines(bytes);
    int triggers = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        const bool trigger = lines[i] ==
                                 "!|9\x1b"
                                 "06040000<>" ||
                             lines[i].find("$XFER(RECEIVE,YMODEMG,IMAGE)$") != std::string::npos;
        if (!trigger) continue;
        ++triggers;
        EXPECT_TRUE(i + 1 < lines.size() && lines[i + 1] == "!|!") << "after " << Escaped(lines[i]);
    }
    EXPECT_EQ(triggers, static_cast<int>(sent.size()));
    ExpectNoTransferLeft(chat_, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, RipStrictReceiver,
    testing::Values(
        StrictCase{"VersionOneOnAPseudoTerminal", '1', CallerLink::kSerial, nullptr},
        StrictCase{"VersionTwoOnAPseudoTerminal", '2', CallerLink::kSerial, nullptr},
        StrictCase{"VersionTwoOnTheFossilTerminalLine", '2', CallerLink::kStdioTerminal, "FOSSIL"},
        StrictCase{"VersionTwoOnThePresetFossilTerminalLine", '2', CallerLink::kStdioTerminal, "XFOSSIL"},
        StrictCase{"VersionTwoOnASocketTheBbsSetUp", '2', CallerLink::kStdio, "XFOSSIL"}),
    [](const auto& param) { return std::string(param.param.name); });

// The copy is sent under the name the door asks the terminal about, in its
// case: a terminal with a case-sensitive file store would otherwise hold
// "COMCODES.WAV" and be asked about, and sent, "comcodes.wav" on every visit.
TEST(RipDeliveryName, TheCopyKeepsTheNameTheTerminalIsAskedAbout) {
    TempDir chat = MakeChatDir();
    DoorFiles files = SampleMedia();
    files.emplace_back("upload1.bat", RecordingBatch(chat));
    ChatNode node(chat, Caller(1), {}, RipOptions('2', AnswersFor("comcodes.wav", {"0"})), files);
    ASSERT_TRUE(EnterRipRoom(node)) << node.Door().Dump();
    const std::optional<std::string> args = node.DoorDir().ReadFile("ARGS.TXT");
    ASSERT_TRUE(args && args->rfind("1\n", 0) == 0) << args.value_or("(none)");
    const std::string path = args->substr(2);
    ExpectPrivateStaging(chat, StagedDir(path));
    EXPECT_EQ(path.substr(path.rfind('/')), "/comcodes.wav\n");
    EXPECT_EQ(node.DoorDir().ReadFile("COPYDIR.TXT"), Lines({"comcodes.wav"}));
    EXPECT_EQ(node.DoorDir().ReadFile("COPY.BIN"), node.DoorDir().ReadFile("comcodes.wav"));
}
