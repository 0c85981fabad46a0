// Another local user attacks the chat directory, shared by everyone and
// sticky like /dev/shm: names that lead out of it, links planted where the
// door writes or reads, a FIFO and directories under mailbox names. The
// doors (root here, so nothing but their own care stops them) change no
// file outside the directory, show no file's content, hang on nothing, and
// still end on SIGTERM.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <sstream>
#include <thread>

#include "tests/support/action_room.h"
#include "tests/support/attacker.h"
#include "tests/support/room_fixture.h"
#include "tests/support/room_traffic.h"

using namespace support;

namespace {

constexpr const char* kTarget = "victim's file\n";
constexpr const char* kSecret = "TOPSECRET first line\r\n100\r\n";
constexpr const char* kSecretPicture = "\x1b[2J\x1b[HTOPSECRET picture";

// Processor time of a process so far, in clock ticks (user and system).
long CpuTicks(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::istringstream fields(all.substr(all.rfind(')') + 2));
    std::string field;
    long utime = 0, stime = 0;
    for (int i = 3; fields >> field; ++i) {
        if (i == 14) utime = std::stol(field);
        if (i == 15) {
            stime = std::stol(field);
            break;
        }
    }
    return utime + stime;
}

class Attacks : public RoomFixture {
protected:
    void SetUp() override {
        ShareLikeDevShm(chat_.Path());
        victim_.WriteFile("target", kTarget);
        victim_.WriteFile("secret", kSecret);
        victim_.WriteFile("picture", kSecretPicture);
        ::chmod(victim_.PathOf("secret").c_str(), 0600);
        ::chmod(victim_.PathOf("picture").c_str(), 0600);
    }

    std::string InChat(const std::string& name) const { return chat_.PathOf(name); }

    // Nothing outside the chat directory changed.
    void ExpectVictimUntouched() {
        EXPECT_EQ(victim_.List(), (std::vector<std::string>{"picture", "secret", "target"}));
        EXPECT_EQ(victim_.ReadFile("target"), std::string(kTarget));
        EXPECT_EQ(victim_.ReadFile("secret"), std::string(kSecret));
    }

    // No screen ever showed a secret.
    void ExpectNothingShown(ChatNode& node) {
        for (Side side : {Side::kCaller, Side::kConsole})
            EXPECT_EQ(node.Door().Bytes(side).find("TOPSECRET"), std::string::npos)
                << "node " << node.Caller().node << " showed a secret\n"
                << node.Door().Dump();
    }

    void ExpectEndsOnSigterm(ChatNode& node) {
        node.Door().Terminate(SIGTERM);
        std::optional<ExitStatus> status = node.Door().WaitExit();
        ASSERT_TRUE(status) << "SIGTERM did not end node " << node.Caller().node << "\n"
                            << node.Door().Dump();
        EXPECT_EQ(*status, (ExitStatus{0, 0}));
        EXPECT_FALSE(chat_.Exists("ONNOW" + std::to_string(node.Caller().node) + ".DAT"));
    }

    TempDir victim_{"/dev/shm/parlour-victim-XXXXXX"};
};

// "ONNOW\..\..\<victim>\x.DAT" (backslashes are ordinary characters in a
// Linux name), with the directories that make "FNodc1.\..\.." and the
// like lead out: no person, and nothing written where it points.
TEST_F(Attacks, APresenceFileNamedOutOfTheDirectoryIsNobody) {
    ChatNode& a = Enter(Caller(1));
    ASSERT_TRUE(WaitLayout(a, 1, {"NO BODY HERE"}));
    const std::string leaf = victim_.Path().substr(victim_.Path().rfind('/') + 1);
    ASSERT_TRUE(PlantAsNobody(
        {{Plant::kDirectory, InChat("FNodc1."), ""},
         {Plant::kDirectory, InChat("FNodc"), ""},
         {Plant::kDirectory, InChat("DB"), ""},
         {Plant::kFile, InChat("ONNOW\\..\\..\\" + leaf + "\\x.DAT"), "EVE on node 6\r\n10\r\n"}}));
    // Passes of the room loop after the file appeared; typing for the room
    // would go to "Eve" too.
    EXPECT_TRUE(Echoes(a, 1, "for whoever is here"));
    a.Type("\r");
    EXPECT_TRUE(Echoes(a, 1, "and more"));
    EXPECT_TRUE(WaitLayout(a, 1, {"NO BODY HERE"}));
    EXPECT_EQ(a.Door().Bytes(Side::kCaller).find("EVE"), std::string::npos) << a.Door().Dump();
    ExpectVictimUntouched();
    ExpectEndsOnSigterm(a);
}

// Links at every name the door's temporary files once had (the target's
// name, the process id and a counter): two nodes chat, and the file they
// point at stays as it was.
TEST_F(Attacks, LinksPlantedAtTemporaryNamesAreNeverWrittenThrough) {
    ChatNode& a = Start(Caller(1));
    ChatNode& b = Start(Caller(2));
    for (ChatNode* n : {&a, &b})
        ASSERT_TRUE(n->Door().WaitText(Side::kCaller, "Press ENTER to chat")) << n->Door().Dump();
    std::vector<Plant> links;
    for (ChatNode* n : {&a, &b})
        for (const char* leaf : {"FNODC1.2", "FNODC2.1", "ONNOW1.DAT", "ONNOW2.DAT", "DB1.2", "DB2.1"})
            for (int serial = 0; serial <= 300; ++serial)
                links.push_back({Plant::kSymlink,
                                 InChat("." + std::string(leaf) + "." + std::to_string(n->Door().Pid()) +
                                        "." + std::to_string(serial) + ".tmp"),
                                 victim_.PathOf("target")});
    ASSERT_TRUE(PlantAsNobody(links));
    ASSERT_TRUE(a.EnterRoom());
    ASSERT_TRUE(b.EnterRoom());
    ASSERT_TRUE(WaitLayout(a, 2, {PresenceLine(b)}));
    ASSERT_TRUE(WaitLayout(b, 2, {PresenceLine(a)}));
    EXPECT_TRUE(Delivers(a, b, 2, "through the links?"));
    EXPECT_TRUE(Delivers(b, a, 2, "not through them"));
    ExpectVictimUntouched();
    ExpectEndsOnSigterm(a);
    ExpectEndsOnSigterm(b);
}

// Links named like a presence file and like the shared picture, pointing
// at files only root may read: neither counts or shows; the picture action
// that would show the shared picture says it is missing instead.
TEST_F(Attacks, LinksPlantedAsRoomFilesShowNothing) {
    ChatNode& a = Enter(Caller(1));
    a.DoorDir().WriteFile("actions.dat", ActionsFile({{"0", "Rose", "gives a rose", "ROSE.ANS"}}));
    ASSERT_TRUE(PlantAsNobody({{Plant::kSymlink, InChat("ONNOW7.DAT"), victim_.PathOf("secret")},
                               {Plant::kSymlink, InChat("WAIT.ANS"), victim_.PathOf("picture")}}));
    FileNode zed{chat_, 9, "ZED"};
    zed.Arrive();
    ASSERT_TRUE(WaitLayout(a, 2, {zed.PresenceLine()}));
    // Zed plays the picture action "A": Alice would show the shared picture.
    ASSERT_TRUE(zed.Send(a,
                         "\r\xDB"
                         "DA\r"));
    EXPECT_TRUE(a.Door().WaitText(Side::kCaller, "WAIT.ANS missing - please inform sysop"))
        << a.Door().Dump();
    EXPECT_TRUE(Echoes(a, 2, "nothing seen"));
    ExpectNothingShown(a);
    ExpectVictimUntouched();
    ExpectEndsOnSigterm(a);
}

// A FIFO renamed into place under the mailboxes between Alice and a node:
// opening it would block for ever, and no signal would end the door.
TEST_F(Attacks, AFifoUnderAMailboxNameBlocksNothing) {
    ChatNode& a = Enter(Caller(1));
    FileNode zed{chat_, 9, "ZED"};
    ASSERT_TRUE(PlantAsNobody({{Plant::kFifo, InChat(".fifo1"), ""},
                               {Plant::kRename, InChat(zed.MailboxTo(1)), InChat(".fifo1")},
                               {Plant::kFifo, InChat(".fifo2"), ""},
                               {Plant::kRename, InChat(zed.MailboxFrom(1)), InChat(".fifo2")}}));
    zed.Arrive();
    ASSERT_TRUE(WaitLayout(a, 2, {zed.PresenceLine()}));
    EXPECT_TRUE(Echoes(a, 2, "typing goes on"));
    a.Type("\r");
    EXPECT_TRUE(Echoes(a, 2, "and on"));
    ExpectEndsOnSigterm(a);
}

// Directories under the mailbox names between two nodes and a third: the
// tries fail, as any failed try, and the two idle instead of keeping a
// processor busy (an idle node takes a few percent of one).
TEST_F(Attacks, DirectoriesUnderMailboxNamesKeepNoProcessorBusy) {
    ChatNode& a = Enter(Caller(1));
    ChatNode& b = Enter(Caller(2));
    FileNode zed{chat_, 9, "ZED"};
    std::vector<Plant> dirs;
    for (int live : {1, 2}) {
        dirs.push_back({Plant::kDirectory, InChat(zed.MailboxTo(live)), ""});
        dirs.push_back({Plant::kDirectory, InChat(zed.MailboxFrom(live)), ""});
    }
    ASSERT_TRUE(PlantAsNobody(dirs));
    zed.Arrive();
    ASSERT_TRUE(WaitLayout(a, 3, {PresenceLine(b), zed.PresenceLine()}));
    ASSERT_TRUE(WaitLayout(b, 3, {PresenceLine(a), zed.PresenceLine()}));
    ASSERT_TRUE(Shown(a, {&a, &b}, 3, "quiet now"));
    const long ticksPerSecond = ::sysconf(_SC_CLK_TCK);
    const long before = CpuTicks(a.Door().Pid()) + CpuTicks(b.Door().Pid());
    const auto start = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(3));
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double share = static_cast<double>(CpuTicks(a.Door().Pid()) + CpuTicks(b.Door().Pid()) - before) /
                         static_cast<double>(ticksPerSecond) / seconds;
    // Two doors together; one spinning would take a whole core.
    EXPECT_LT(share, 0.5) << "the two quiet nodes took " << share * 100 << "% of a processor";
    EXPECT_TRUE(Shown(b, {&a, &b}, 3, " still"));
    ExpectEndsOnSigterm(a);
    ExpectEndsOnSigterm(b);
}

}  // namespace
