// The steps the room hands the mailbox exchange: the one between tries runs
// after every try on a mailbox that cannot be had (so the keyboard is
// served while another node holds it), and a character that arrives goes to
// the arrival step with the slot of its sender. And a sender learns at once
// that its character was taken from the receiver's change of the mailbox,
// however the receiver writes it, without waiting for the once-a-second
// sweep: every change of the name is looked into, the sender's own too,
// since the events of two writes of one name in a row may come as one.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "door/room/mailbox.h"
#include "door/room/room_file_change.h"
#include "door/room/room_files.h"
#include "door/room/room_state.h"
#include "door/room/run_reset.h"
#include "platform/event_wait.h"
#include "tests/io/scripted_caller.h"
#include "tests/support/door_dir.h"

using door::Room;

namespace {

// Node 1 in a room of two with node 2 in slot 1.
class MailboxSteps : public testing::Test {
protected:
    void SetUp() override {
        door::ResetRoomRun();
        caller_ = testing_support::FreshDoor();
        Room.ChatDir = chat_.PathWithSlash();
        Room.MyNodeText = "1";
        Room.RoomCount = 2;
        Room.ScanCount = 2;
        Room.SlotNode[1] = "2";
    }

    door::ExchangeSteps Recording() {
        door::ExchangeSteps steps;
        steps.betweenTries = [this] { ++betweenTries_; };
        steps.arrived = [this](int slot, uint8_t byte) { arrived_.emplace_back(slot, byte); };
        return steps;
    }

    std::shared_ptr<testing_support::ScriptedCaller> caller_;
    support::TempDir chat_ = support::MakeChatDir();
    int betweenTries_ = 0;
    std::vector<std::pair<int, uint8_t>> arrived_;
};

TEST_F(MailboxSteps, AMailboxThatCannotBeWrittenRunsTheStepAfterEveryTry) {
    struct Case {
        const char* name;
        const char* mailbox;
        std::function<void(const door::ExchangeSteps&)> write;
        int tries;
    };
    const Case cases[] = {
        {"put", "FNODC1.2",
         [](const door::ExchangeSteps& s) { door::PutMailbox("1", "2", 'x', s.betweenTries); },
         door::kMailboxPutTries},
        {"empty", "FNODC2.1",
         [](const door::ExchangeSteps& s) { door::MarkMailboxEmpty("2", "1", s.betweenTries); },
         door::kMailboxEmptyTries},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A directory in the mailbox's place: no write to it succeeds.
        std::filesystem::create_directory(chat_.PathOf(c.mailbox));
        betweenTries_ = 0;
        c.write(Recording());
        EXPECT_EQ(betweenTries_, c.tries);
    }
}

TEST_F(MailboxSteps, ACharacterThatArrivesGoesToTheArrivalStepWithItsSlot) {
    chat_.WriteFile("FNODC2.1", "h");
    EXPECT_TRUE(door::ReceivePending(Recording()));
    EXPECT_EQ(arrived_, (std::vector<std::pair<int, uint8_t>>{{1, 'h'}}));
    EXPECT_EQ(chat_.ReadFile("FNODC2.1"), "\xff");
    EXPECT_EQ(betweenTries_, 0);  // nothing held it
}

// The same room, its chat directory watched as the door watches it.
class OwnChanges : public MailboxSteps {
protected:
    void SetUp() override {
        MailboxSteps::SetUp();
        platform::EventSetCallerFd(-1);
    }

    // An empty mailbox toward node 2, watched afresh.
    void Begin() {
        chat_.WriteFile("FNODC1.2", "\xff");
        platform::EventWatchDirectory(Room.ChatDir, door::RoomFileChange);
        platform::EventKeepNames(door::kMailboxChange);
        // What came before the watch is not known: the first step takes that.
        platform::EventCollectChanges();
        door::TakeMailboxChanges();
        ASSERT_TRUE(door::IncomingPeekDue());  // the full look a new watch asks for
    }

    void TearDown() override {
        platform::EventKeepNames(0);
        platform::EventWatchDirectory("");
    }
};

TEST_F(OwnChanges, TheReceiversChangeLetsTheNextCharacterGoAtOnce) {
    enum class Taking { kInPlace, kRewritten, kReplaced };
    struct Case {
        const char* name;
        bool ownSeenFirst;  // the own change is read before the receiver makes its own
        Taking taking;      // how the receiver writes the empty mark
    };
    const Case cases[] = {
        {"in place, own change read first", true, Taking::kInPlace},
        {"in place, both in one batch", false, Taking::kInPlace},
        {"rewritten, own change read first", true, Taking::kRewritten},
        {"rewritten, both in one batch", false, Taking::kRewritten},
        {"replaced, own change read first", true, Taking::kReplaced},
        {"replaced, both in one batch", false, Taking::kReplaced},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Begin();
        // The receiver keeps the mailbox open as a node does (its close, a
        // change of its own, comes after the step).
        const int receiver = ::open(chat_.PathOf("FNODC1.2").c_str(), O_RDWR);
        ASSERT_GE(receiver, 0);
        door::QueueChar(1, 'a');
        door::QueueChar(1, 'b');
        const door::ExchangeSteps none;
        ASSERT_TRUE(door::SendPending(none));
        EXPECT_EQ(chat_.ReadFile("FNODC1.2"), "a");
        if (c.ownSeenFirst) {
            // Its own change moves nothing while the receiver has not taken it.
            platform::EventCollectChanges();
            EXPECT_FALSE(door::SendPending(none));
            EXPECT_EQ(chat_.ReadFile("FNODC1.2"), "a");
        }
        // The receiver takes it.
        switch (c.taking) {
        case Taking::kInPlace: ASSERT_EQ(::pwrite(receiver, "\xff", 1, 0), 1); break;
        case Taking::kRewritten: chat_.WriteFile("FNODC1.2", "\xff"); break;
        case Taking::kReplaced:
            chat_.WriteFile("taken", "\xff");
            std::filesystem::rename(chat_.PathOf("taken"), chat_.PathOf("FNODC1.2"));
            break;
        }
        platform::EventCollectChanges();
        EXPECT_TRUE(door::SendPending(none));
        EXPECT_EQ(chat_.ReadFile("FNODC1.2"), "b");
        ::close(receiver);
        while (door::DequeueChar(1) != 0) {
        }
    }
}

}  // namespace
