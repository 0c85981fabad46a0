// The benchmark's measurements of a room of real nodes: each takes a room
// whose people are all in and settled, runs its traffic, waits until it is
// over and gives raw figures; the table is made elsewhere.
#pragma once

#include <chrono>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/timed_caller.h"
#include "tests/support/door_dir.h"

namespace bench {

// Nodes 1 to n in one fresh chat directory on tmpfs.
class BenchRoom {
public:
    explicit BenchRoom(TrafficSignal& signal) : signal_(signal) {}
    // Brings the people in one by one, then has each type a mark that
    // everybody must draw: every node's room change is over by then, and
    // the letter counts start afresh.
    // With firstNodeDir node 1 reaches the chat directory by that name (a
    // mount of it) instead.
    bool Enter(int people, const std::string& firstNodeDir = "");
    std::vector<std::unique_ptr<TimedCaller>>& Callers() { return callers_; }
    TimedCaller& Caller(int node) { return *callers_[static_cast<size_t>(node - 1)]; }
    TrafficSignal& Signal() { return signal_; }
    const support::TempDir& ChatDir() const { return chat_; }
    // The end of every caller's stream, for a failure message.
    std::string Dump() const;

private:
    TrafficSignal& signal_;
    support::TempDir chat_ = support::MakeChatDir();
    std::vector<std::unique_ptr<TimedCaller>> callers_;
};

// The caller of node n (1-4) as the benchmark's drop files describe it.
support::CallerSpec BenchCaller(int node);

struct EchoFigures {
    std::vector<double> remoteMs;  // key to the letter drawn on another caller's stream
    std::vector<double> ownMs;     // key to the letter drawn on the typist's own stream
    size_t expected = 0;           // letters that should have been drawn on other callers
    size_t lost = 0;               // of those, never drawn
    size_t misplaced = 0;          // drawn out of turn (a later letter in an earlier's place)
};

// Each typist types `letters` letters, in lines, one key every 20 to 50 ms.
EchoFigures MeasureEcho(BenchRoom& room, const std::vector<int>& typists, size_t letters,
                        std::mt19937& random);

struct ThroughputFigures {
    std::vector<double> pairRates;  // keys a second from a sender to one receiver, per pair
    size_t lost = 0;
    size_t carried = 0;  // keys carried over all pairs, warm-up and drain included
};

// Each sender keeps its queues full without overflowing them (a bounded
// number of keys in flight), for the warm-up and then the measured span.
ThroughputFigures MeasureThroughput(BenchRoom& room, const std::vector<int>& senders,
                                    std::chrono::milliseconds warmUp, std::chrono::milliseconds span,
                                    std::mt19937& random);

struct PasteFigures {
    size_t letters = 0;  // letters pasted, counted once per receiver
    size_t arrived = 0;  // of those, drawn on the receivers
    double seconds = 0;  // from the paste to the last letter drawn
    bool finished = false;
};

// Each sender's caller pastes `keys` keys at once; the count is taken once
// nothing more arrives for `quiet`.
PasteFigures MeasurePaste(BenchRoom& room, const std::vector<int>& senders, size_t keys,
                          std::chrono::milliseconds quiet, std::mt19937& random);

struct IdleFigures {
    std::vector<double> cpuPercent;  // of one core, per node
    std::vector<double> wakeUps;     // context switches a second, per node
    std::vector<double> ioCalls;     // read and write calls a second, per node
};

IdleFigures MeasureIdle(BenchRoom& room, std::chrono::milliseconds span);

// VmHWM of each node, in kB.
std::vector<long long> PeakResident(BenchRoom& room);

struct StartFigures {
    double totalMs = 0;       // the door's own time from its start to the room drawn
    double queryWaitMs = -1;  // of that, in the RIPscrip queries (-1: not told apart)
    int queries = 0;
    bool finished = false;
};

// One door started alone in a fresh chat directory; the time the caller
// takes to press Enter is not counted. With answers the caller's terminal
// is an ANSI terminal that answers the cursor position query at once;
// without, a terminal that answers nothing.
StartFigures MeasureStart(TrafficSignal& signal, bool answers);
// The same for a RIPscrip 1.54 terminal that holds the door's files (the
// test harness's terminal): it answers both queries, and a click on the
// title screen takes it to the RIPscrip room.
StartFigures MeasureRipStart();

}  // namespace bench
