// Characters on their way while someone comes or goes: a paste from one node
// to another reaches it whole, once and in order, while a third person
// enters and leaves again and again (each time the others' windows, and the
// slots that name them, change).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/room_fixture.h"
#include "tests/support/room_traffic.h"

using namespace support;

namespace {

constexpr int kPasteWords = 600;  // "w0001 " ...: 3,600 characters
constexpr int kComings = 8;

std::string Paste() {
    std::string text;
    char word[16];
    for (int i = 1; i <= kPasteWords; ++i) {
        std::snprintf(word, sizeof word, "w%04d ", i);
        text += word;
    }
    return text;
}

// Plays the receiving side of mailboxes: whatever a node puts in one is
// taken and the box marked empty again, as a node in the room does.
class MailboxTaker {
public:
    explicit MailboxTaker(const TempDir& chat) : chat_(chat), thread_([this] { Run(); }) {}
    ~MailboxTaker() {
        stop_ = true;
        thread_.join();
    }
    // Starts taking from this box (made empty); what it carried is kept.
    void Take(const std::string& box) {
        ReplaceFile(chat_, box, "\xff");
        std::lock_guard<std::mutex> lock(mutex_);
        boxes_.push_back(box);
    }
    void Drop(const std::string& box) {
        std::lock_guard<std::mutex> lock(mutex_);
        std::erase(boxes_, box);
    }
    std::string Taken(const std::string& box) {
        std::lock_guard<std::mutex> lock(mutex_);
        return taken_[box];
    }

private:
    void Run() {
        while (!stop_) {
            {
                std::lock_guard<std::mutex> lock(mutex_);
                for (const std::string& box : boxes_) {
                    std::optional<std::string> held = chat_.ReadFile(box);
                    if (!held || held->size() != 1 || *held == "\xff" || *held == std::string(1, '\0'))
                        continue;
                    taken_[box] += *held;
                    ReplaceFile(chat_, box, "\xff");
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    const TempDir& chat_;
    std::mutex mutex_;
    std::vector<std::string> boxes_;
    std::map<std::string, std::string> taken_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

using MembershipChange = RoomFixture;

TEST_F(MembershipChange, APasteArrivesWholeWhileAThirdComesAndGoes) {
    ChatNode& ann = Enter(Caller(1));
    // Bob takes Ann's characters; Cy's presence name sorts before Bob's, so
    // each time Cy comes Bob moves to the next slot, and back when Cy goes.
    FileNode bob{chat_, 4, "BOB"}, cy{chat_, 2, "CY"};
    MailboxTaker taker(chat_);
    taker.Take(bob.MailboxFrom(1));
    bob.Arrive();
    ASSERT_TRUE(ann.Door().WaitText(Side::kCaller, bob.PresenceLine())) << ann.Door().Dump();

    const std::string paste = Paste();
    ann.Type(paste);
    auto shows = [&](const std::string& text, bool shown) {
        return ann.Door().WaitFor([&](const Terminal& caller, const Terminal&) {
            return (caller.screen.Text().find(text) != std::string::npos) == shown;
        });
    };
    for (int i = 0; i < kComings && taker.Taken(bob.MailboxFrom(1)).size() < paste.size(); ++i) {
        taker.Take(cy.MailboxFrom(1));
        cy.Arrive();
        ASSERT_TRUE(shows(cy.PresenceLine(), true)) << ann.Door().Dump();
        cy.Leave();
        taker.Drop(cy.MailboxFrom(1));
        ASSERT_TRUE(shows(cy.PresenceLine(), false)) << ann.Door().Dump();
    }
    // Everything typed reaches Bob; a lost character leaves him short for good.
    std::string got;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    size_t had = 0;
    auto still = std::chrono::steady_clock::now();
    while ((got = taker.Taken(bob.MailboxFrom(1))).size() < paste.size() &&
           std::chrono::steady_clock::now() < until) {
        if (got.size() != had) {
            had = got.size();
            still = std::chrono::steady_clock::now();
        } else if (std::chrono::steady_clock::now() - still > std::chrono::seconds(15)) {
            break;  // nothing more is coming
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    std::printf("paste of %zu characters: %zu arrived, %zu lost\n", paste.size(), got.size(),
                paste.size() > got.size() ? paste.size() - got.size() : 0);
    EXPECT_EQ(got, paste);
}

}  // namespace
