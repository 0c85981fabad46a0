// The chat directory lost under running nodes: removed and made anew (a
// cleanup script, a RAM disk set up again), removed for good, or read-only
// for a while. The nodes go on, find each other again once they can, and a
// node that cannot write the directory says so once on the local console.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>

#include "tests/support/read_only_mount.h"
#include "tests/support/room_fixture.h"
#include "tests/support/room_traffic.h"

using namespace support;

namespace {

constexpr const char* kCannotWrite = "Cannot write the chat directory";

class ChatDirFaults : public RoomFixture {
protected:
    // The nodes keep writing into it while it goes: tries until it is gone.
    void RemoveChatDir() {
        std::error_code error;
        for (int attempt = 0; attempt < 1000 && std::filesystem::exists(chat_.Path()); ++attempt)
            std::filesystem::remove_all(chat_.Path(), error);
        ASSERT_FALSE(std::filesystem::exists(chat_.Path())) << error.message();
    }
    void MakeChatDirAnew() { ASSERT_EQ(::mkdir(chat_.Path().c_str(), 0700), 0); }

    void TearDown() override {
        nodes_.clear();  // the doors end before their directory is put back
        readOnly_.Unmount();
    }
    ReadOnlyMount readOnly_{chat_.Path()};
};

TEST_F(ChatDirFaults, RemovedAndMadeAnewTheNodesFindEachOtherAgain) {
    ChatNode& a = Enter(Caller(1));
    ChatNode& b = Enter(Caller(2));
    ASSERT_TRUE(WaitAllLayouts());
    RemoveChatDir();
    for (ChatNode* n : {&a, &b}) EXPECT_TRUE(WaitLayout(*n, 1, {"NO BODY HERE"}));
    MakeChatDirAnew();
    EXPECT_TRUE(WaitLayout(a, 2, {PresenceLine(b)}));
    EXPECT_TRUE(WaitLayout(b, 2, {PresenceLine(a)}));
    EXPECT_TRUE(Delivers(a, b, 2, "found you"));
    EXPECT_TRUE(Delivers(b, a, 2, "and I you"));
}

TEST_F(ChatDirFaults, RemovedForGoodIsSaidOnceOnTheLocalConsoleAlone) {
    ChatNode& a = Enter(Caller(1));
    ASSERT_TRUE(WaitLayout(a, 1, {"NO BODY HERE"}));
    RemoveChatDir();
    ASSERT_TRUE(a.Door().WaitText(Side::kConsole, kCannotWrite)) << a.Door().Dump();
    // Many passes later, still said once, and never to the caller.
    for (const char* text : {"one", " two", " three"}) EXPECT_TRUE(Echoes(a, 1, text));
    EXPECT_EQ(Occurrences(a.Door().Bytes(Side::kConsole), kCannotWrite), 1u);
    EXPECT_EQ(a.Door().Bytes(Side::kCaller).find(kCannotWrite), std::string::npos);
    // Back again: the presence file with it.
    MakeChatDirAnew();
    EXPECT_TRUE(
        a.Door().WaitFor([&](const Terminal&, const Terminal&) { return chat_.Exists("ONNOW1.DAT"); }));
    a.Door().Terminate(SIGTERM);
    std::optional<ExitStatus> status = a.Door().WaitExit();
    ASSERT_TRUE(status) << a.Door().Dump();
    EXPECT_EQ(*status, (ExitStatus{0, 0}));
    EXPECT_FALSE(chat_.Exists("ONNOW1.DAT"));
}

// Read-only for a while (a bind mount over it): the nodes go on; one that
// hangs up meanwhile cannot delete its presence file, which the other
// clears as a ghost once the directory can be written again.
TEST_F(ChatDirFaults, ReadOnlyForAWhile) {
    ChatNode& a = Enter(Caller(1));
    ChatNode& b = Enter(Caller(2));
    ASSERT_TRUE(WaitAllLayouts());
    if (!readOnly_.Mount()) GTEST_SKIP() << "no read-only bind mounts here";
    ASSERT_NE(::access((chat_.Path() + "/.").c_str(), W_OK), 0);

    EXPECT_TRUE(Echoes(a, 2, "typing into a read-only room"));
    EXPECT_TRUE(Echoes(b, 2, "me too"));
    b.Door().HangUp();
    std::optional<ExitStatus> status = b.Door().WaitExit();
    ASSERT_TRUE(status) << b.Door().Dump();
    EXPECT_EQ(*status, (ExitStatus{0, 0}));
    EXPECT_TRUE(chat_.Exists("ONNOW2.DAT"));

    ASSERT_TRUE(readOnly_.Unmount());
    EXPECT_TRUE(WaitLayout(a, 1, {"NO BODY HERE"}));
    EXPECT_FALSE(chat_.Exists("ONNOW2.DAT"));
    ChatNode& c = Enter(Caller(3));
    EXPECT_TRUE(WaitLayout(a, 2, {PresenceLine(c)}));
    EXPECT_TRUE(Delivers(a, c, 2, "writable again"));
}

}  // namespace
