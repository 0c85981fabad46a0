// Four people typing at once, thousands of characters each: every character
// reaches every other screen, in order, in the typist's window.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdio>

#include "tests/support/room_fixture.h"
#include "tests/support/room_traffic.h"

using namespace support;

namespace {

constexpr int kPeople = 4;
constexpr int kLinesEach = 36;  // 63 characters each: about 2,300 per node
constexpr int kWordsPerLine = 8;
// A typist types line k only when every other screen shows its line
// k - kAhead: at most three lines (under 200 characters) wait in one outgoing
// queue, well below the 505 it holds.
constexpr int kAhead = 3;

// "n2-0009 n2-0010 ...": every word of every typist is different, so a
// lost, doubled or swapped character shows.
std::string TypedLine(int node, int line) {
    std::string text;
    for (int w = 0; w < kWordsPerLine; ++w) {
        char word[16];
        std::snprintf(word, sizeof word, "n%d-%04d", node, line * kWordsPerLine + w + 1);
        if (w > 0) text += ' ';
        text += word;
    }
    return text;
}

// What one node has drawn into each window so far, read from its caller
// stream as it grows. The stream is cut just before its last escape byte,
// so that a sequence is never split and the character before the cut is
// known to be drawn on its own.
struct DrawnByWindow {
    ChatNode* node = nullptr;
    size_t taken = 0;
    std::string pending;
    std::array<std::string, kPeople + 1> window;

    void Update() {
        std::string more = node->Door().BytesSince(Side::kCaller, taken);
        taken += more.size();
        pending += more;
        size_t cut = pending.rfind('\x1b');
        if (cut == std::string::npos || cut == 0) return;
        std::string chunk = pending.substr(0, cut);
        for (int w = 1; w <= kPeople; ++w) window[w] += CharsInWindow(chunk, kPeople, w);
        pending.erase(0, cut);
    }
};

using RoomLoad = RoomFixture;

TEST_F(RoomLoad, FourTypistsAtOnceLoseNothing) {
    for (int i = 1; i <= kPeople; ++i) Enter(Caller(i));
    ASSERT_TRUE(WaitAllLayouts());

    std::array<DrawnByWindow, kPeople> seen;
    // windowOf[v][t]: the window of typist t on viewer v's screen.
    std::array<std::array<int, kPeople>, kPeople> windowOf{};
    for (int v = 0; v < kPeople; ++v) {
        seen[v].node = nodes_[v].get();
        seen[v].taken = nodes_[v]->Door().Mark(Side::kCaller);
        for (int t = 0; t < kPeople; ++t) {
            if (t == v) continue;
            windowOf[v][t] = WindowOf(*nodes_[v], kPeople, LabelOn(*nodes_[v], *nodes_[t]));
            ASSERT_NE(windowOf[v][t], 0) << "no window of node " << t + 1 << " on node " << v + 1;
        }
    }
    // typed[t]: the characters typist t has sent so far, line ends left out
    // (a return moves to the next row and draws nothing); upTo[t][k]: how
    // many of them come before line k.
    std::array<std::string, kPeople> typed;
    std::array<std::array<size_t, kLinesEach + 1>, kPeople> upTo{};
    for (int t = 0; t < kPeople; ++t)
        for (int k = 0; k < kLinesEach; ++k) upTo[t][k + 1] = upTo[t][k] + TypedLine(t + 1, k).size();
    std::array<int, kPeople> sent{};

    auto drawn = [&](int v, int t) { return seen[v].window[windowOf[v][t]].size(); };
    // The first viewer that has not drawn `count` characters of typist t, or -1.
    auto behind = [&](int t, size_t count) {
        for (int v = 0; v < kPeople; ++v)
            if (v != t && drawn(v, t) < count) return v;
        return -1;
    };
    // A bound for the whole run, should a lost character leave a viewer
    // short while other traffic keeps its stream growing.
    auto start = std::chrono::steady_clock::now();
    auto deadline = start + std::chrono::seconds(240);
    auto waitForMore = [&](int v) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        size_t have = seen[v].taken;
        bool more = nodes_[v]->Door().WaitFor(
            [&](const Terminal& caller, const Terminal&) { return caller.bytes.size() > have; });
        for (auto& s : seen) s.Update();
        return more;
    };

    for (bool done = false; !done;) {
        done = true;
        int stalledOn = -1;
        for (int t = 0; t < kPeople; ++t) {
            int k = sent[t];
            if (k == kLinesEach) continue;
            done = false;
            int lagging = k >= kAhead ? behind(t, upTo[t][k - kAhead + 1]) : -1;
            if (lagging >= 0) {
                stalledOn = lagging;
                continue;
            }
            nodes_[t]->Type(TypedLine(t + 1, k) + "\r");
            typed[t] += TypedLine(t + 1, k);
            ++sent[t];
            stalledOn = -1;
        }
        if (stalledOn >= 0) {
            ASSERT_TRUE(waitForMore(stalledOn)) << "node " << stalledOn + 1 << " stopped drawing\n"
                                                << nodes_[stalledOn]->Door().Dump();
        }
    }
    // Everything typed arrives everywhere.
    for (int t = 0; t < kPeople; ++t) {
        for (int v = behind(t, typed[t].size()); v >= 0; v = behind(t, typed[t].size())) {
            ASSERT_TRUE(waitForMore(v)) << "node " << v + 1 << " stopped drawing node " << t + 1 << " after "
                                        << drawn(v, t) << " of " << typed[t].size() << " characters\n"
                                        << "drawn: " << seen[v].window[windowOf[v][t]] << "\n"
                                        << "typed: " << typed[t] << "\n"
                                        << nodes_[v]->Door().Dump();
        }
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    RecordProperty("seconds", std::to_string(seconds));

    for (int t = 0; t < kPeople; ++t) {
        for (int v = 0; v < kPeople; ++v) {
            if (v == t) continue;
            EXPECT_EQ(seen[v].window[windowOf[v][t]], typed[t])
                << "node " << v + 1 << " drew node " << t + 1 << "'s typing differently";
        }
    }
    EXPECT_GE(typed[0].size(), 2000u);
}

}  // namespace
