// Key waits, the printable filter, line input with type-ahead, and the
// carrier test inside the key wait.
#include <gtest/gtest.h>

#include "door/io/door_state.h"
#include "door/io/keys.h"
#include "platform/console.h"
#include "platform/screen.h"
#include "tests/io/scripted_caller.h"

using door::Door;
using testing_support::ProgramEnded;

namespace {

TEST(KeyWait, NeverReturnsCtrlAOrCtrlN) {
    auto caller = testing_support::FreshDoor();
    caller->Type(
        "\x01\x0e"
        "x");
    EXPECT_EQ(door::WaitKey(), 'x');
    EXPECT_TRUE(Door.LastKeyRemote);
}

TEST(KeyWait, PrintableFilter) {
    struct Case {
        uint8_t in, out;
    };
    const Case cases[] = {{7, '.'},  {200, '.'}, {1 + 1, '.'}, {10, '.'}, {26, '.'}, {28, '.'},
                          {31, '.'}, {255, '.'}, {128, '.'},   {8, 8},    {9, 9},    {13, 13},
                          {27, 27},  {' ', ' '}, {'a', 'a'},   {127, 127}};
    for (const Case& c : cases) {
        auto caller = testing_support::FreshDoor();
        // An LF from the caller is an Enter (below); the sysop's Ctrl-J is not.
        if (c.in == 10) {
            platform::ConsoleInjectKeys("\n");
        } else {
            caller->typed.push_back(c.in);
        }
        EXPECT_EQ(door::WaitPrintableKey(), c.out) << int(c.in);
    }
}

// However the caller's client sends Enter, each Enter is one CR; a letter
// after the keys shows that nothing more is waiting.
TEST(KeyWait, EveryFormOfEnterIsOneCr) {
    struct Case {
        const char* name;
        std::string typed;
        int enters;
    };
    const Case cases[] = {{"CR", "\r", 1},          {"LF", "\n", 1},
                          {"CR LF", "\r\n", 1},     {"CR NUL", std::string("\r\0", 2), 1},
                          {"LF LF", "\n\n", 2},     {"CR CR LF", "\r\r\n", 2},
                          {"LF CR LF", "\n\r\n", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto caller = testing_support::FreshDoor();
        caller->Type(c.typed + "z");
        for (int i = 0; i < c.enters; ++i) EXPECT_EQ(door::WaitPrintableKey(), 13);
        EXPECT_EQ(door::WaitPrintableKey(), 'z');
        EXPECT_FALSE(door::KeyWaiting());
    }
}

TEST(KeyWait, LocalKeysAreMergedAndMarkedLocal) {
    auto caller = testing_support::FreshDoor();
    platform::ConsoleInjectKeys("k");
    EXPECT_TRUE(door::KeyWaiting());
    EXPECT_EQ(door::WaitKey(), 'k');
    EXPECT_FALSE(Door.LastKeyRemote);
}

TEST(KeyWait, ACallersKeyIsNotLostToALocalOne) {
    auto caller = testing_support::FreshDoor();
    caller->Type("r");
    platform::ConsoleInjectKeys("l");
    std::string got;
    got += static_cast<char>(door::WaitKey());
    got += static_cast<char>(door::WaitKey());
    EXPECT_EQ(got.size(), 2u);
    EXPECT_NE(got.find('r'), std::string::npos);
    EXPECT_NE(got.find('l'), std::string::npos);
}

TEST(KeyWait, ExtendedLocalKeysAreDropped) {
    auto caller = testing_support::FreshDoor();
    // An arrow key (0, 72), then F3 (0, 61), which does nothing, then a letter.
    platform::ConsoleInjectKeys(
        std::string("\0\x48\0\x3d"
                    "z",
                    5));
    EXPECT_EQ(door::WaitKey(), 'z');
}

TEST(KeyWait, KeyWaitingServesAPendingFunctionKeyAtOnce) {
    // A function key alone is no key for the caller: asking whether a key is
    // waiting serves it (F7 adds five minutes) and says no, so a loop that
    // only asks is never left waiting for the next key.
    auto caller = testing_support::FreshDoor();
    platform::ConsoleInjectKeys(std::string("\0\x41", 2));
    EXPECT_FALSE(door::KeyWaiting());
    EXPECT_EQ(Door.TimeAdjust, 5);
    platform::ConsoleInjectKeys(
        std::string("\0\x42"
                    "a",
                    3));
    EXPECT_TRUE(door::KeyWaiting());
    EXPECT_EQ(Door.TimeAdjust, 0);
    EXPECT_EQ(door::WaitKey(), 'a');
}

TEST(KeyWait, LocalModeNeverReadsTheCaller) {
    auto caller = testing_support::FreshDoor();
    Door.LocalMode = true;
    caller->Type("c");
    caller->carrier = false;
    EXPECT_FALSE(door::KeyWaiting());
    platform::ConsoleInjectKeys("l");
    EXPECT_EQ(door::WaitKey(), 'l');
    EXPECT_EQ(caller->typed.size(), 1u);
}

TEST(KeyWait, CarrierLossEndsTheRunWithExitCodeZero) {
    auto caller = testing_support::FreshDoor();
    caller->carrier = false;
    try {
        door::WaitKey();
        FAIL() << "the key wait returned without a carrier";
    } catch (const ProgramEnded& e) {
        EXPECT_EQ(e.code, 0);
    }
    bool found = false;
    for (int row = 1; row <= 24; ++row)
        if (platform::ScreenRowText(platform::LocalScreen(), row)
                .find("Carrier Dropped, returning to BBS.") == 0)
            found = true;
    EXPECT_TRUE(found);
}

struct LineCase {
    const char* name;
    const char* typeAhead;
    const char* typed;
    int max;
    const char* result;
    const char* echo;  // what the caller was sent
    const char* typeAheadAfter;
};

TEST(InputLine, EditingAndTypeAhead) {
    const LineCase cases[] = {
        {"plain", "", "hello\r", 10, "hello", "hello\r\n", ""},
        {"cut at max but echoed", "", "abcde\r", 3, "abc", "abcde\r\n", ""},
        {"backspace", "", "abx\bc\r", 10, "abc", "abx\b \bc\r\n", ""},
        {"backspace on empty sends nothing", "", "\b\ba\r", 10, "a", "a\r\n", ""},
        {"control keys arrive as dots", "",
         "a\x07"
         "b\r",
         10, "a.b", "a.b\r\n", ""},
        {"semicolons queue answers", "", "A;B;C\r", 10, "A", "A;B;C\r\n", "B;C"},
        {"type-ahead answers at once", "B;C", "", 10, "B", "B\r\n", "C"},
        {"last type-ahead answer", "C", "", 10, "C", "C\r\n", ""},
        {"type-ahead cut to max", "abcdef;x", "", 2, "ab", "ab\r\n", "x"},
        {"empty type-ahead answer reads the keyboard", ";B", "kb\r", 10, "kb", "kb\r\n", "B"},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto caller = testing_support::FreshDoor();
        Door.TypeAhead = c.typeAhead;
        caller->Type(c.typed);
        EXPECT_EQ(door::InputLine(c.max), c.result);
        EXPECT_EQ(caller->TakeSent(), c.echo);
        EXPECT_EQ(Door.TypeAhead, c.typeAheadAfter);
    }
}

}  // namespace
