// The room benchmark: real doors in a chat directory on tmpfs, each caller
// on a pseudo-terminal read by a thread of its own, and one table of what
// was measured, headed by the machine it ran on. It judges no figure: it
// fails only when a measurement produced none.
//
//   room_bench           the full run (about six minutes)
//   room_bench --short   a few seconds of each measurement, to show that all work
//   room_bench --busy N  only four people all typing for N seconds, to profile a node under load
//   room_bench --junk N  only two idle people with N junk files in the chat directory, then with
//                        junk names made and deleted without a pause
//   room_bench --counts  only the floors, the throughput and the system calls per character
#include <algorithm>
#include <atomic>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <numeric>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "bench/handshake_floor.h"
#include "bench/proc_figures.h"
#include "bench/room_scenarios.h"
#include "bench/syscall_count.h"

namespace bench {

namespace {

struct Plan {
    const char* name;
    size_t echoLetters;  // per typist
    milliseconds throughputWarmUp, throughputSpan;
    size_t pasteKeys;
    milliseconds pasteQuiet;
    milliseconds idleSpan;
    int startRuns;
    bool startUnanswered;
    milliseconds floorSpan;
    int floorRuns;
    int ptyKeys;
    milliseconds countSpan;
};

constexpr Plan kFull{"full run",          2000,  milliseconds(1000),
                     milliseconds(10000), 20000, milliseconds(2000),
                     milliseconds(60000), 5,     true,
                     milliseconds(1000),  3,     1000,
                     milliseconds(3000)};
constexpr Plan kShort{"short run",        25,   milliseconds(200),
                      milliseconds(500),  1000, milliseconds(500),
                      milliseconds(1000), 1,    false,
                      milliseconds(200),  1,    50,
                      milliseconds(300)};

// Nearest-rank percentile of unsorted values; nothing for none.
std::optional<double> Percentile(std::vector<double> values, double fraction) {
    if (values.empty()) return std::nullopt;
    std::sort(values.begin(), values.end());
    size_t rank = static_cast<size_t>(std::ceil(fraction * static_cast<double>(values.size())));
    return values[std::clamp<size_t>(rank, 1, values.size()) - 1];
}

std::optional<double> Mean(const std::vector<double>& values) {
    if (values.empty()) return std::nullopt;
    return std::accumulate(values.begin(), values.end(), 0.0) / static_cast<double>(values.size());
}

// 12345 as "12,345".
std::string Grouped(double value) {
    std::string digits = std::to_string(std::llround(std::fabs(value)));
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3)
        digits.insert(static_cast<size_t>(at), ",");
    return (value < -0.5 ? "-" : "") + digits;
}

std::string Fixed(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// Milliseconds with the precision that matters at their size.
std::string Millis(double ms) { return Fixed(ms, ms < 10 ? 2 : (ms < 100 ? 1 : 0)); }

class Table {
public:
    void Row(std::string figure, std::string room, std::optional<std::string> measured) {
        if (!measured) missing_.push_back(figure + " (" + room + ")");
        rows_.push_back({std::move(figure), std::move(room), measured.value_or("no figure")});
    }
    void Print() const {
        std::printf("| Figure | Room | Measured |\n|---|---|---|\n");
        for (const auto& row : rows_)
            std::printf("| %s | %s | %s |\n", row[0].c_str(), row[1].c_str(), row[2].c_str());
    }
    const std::vector<std::string>& Missing() const { return missing_; }

private:
    std::vector<std::array<std::string, 3>> rows_;
    std::vector<std::string> missing_;
};

std::optional<std::string> Latency(const std::vector<double>& ms, size_t expected, size_t lost,
                                   size_t misplaced) {
    auto p50 = Percentile(ms, 0.50), p99 = Percentile(ms, 0.99), max = Percentile(ms, 1.0);
    if (!p50) return std::nullopt;
    std::string text = Millis(*p50) + " / " + Millis(*p99) + " / " + Millis(*max) + " ms over " +
                       Grouped(static_cast<double>(ms.size())) + " keys";
    if (expected > 0) text += ", " + Grouped(static_cast<double>(lost)) + " lost";
    if (misplaced > 0) text += ", " + Grouped(static_cast<double>(misplaced)) + " out of turn";
    return text;
}

std::optional<std::string> PairRates(const ThroughputFigures& f) {
    auto mean = Mean(f.pairRates);
    if (!mean) return std::nullopt;
    std::string text = Grouped(*mean) + " chars/s";
    if (f.pairRates.size() > 1) {
        auto [low, high] = std::minmax_element(f.pairRates.begin(), f.pairRates.end());
        text += " per pair (mean of " + std::to_string(f.pairRates.size()) + "; " + Grouped(*low) + " to " +
                Grouped(*high) + ")";
    }
    return text + ", " + Grouped(static_cast<double>(f.lost)) + " lost";
}

std::optional<std::string> PasteText(const PasteFigures& f, size_t keys) {
    if (!f.finished || f.letters == 0) return std::nullopt;
    return Grouped(static_cast<double>(f.arrived)) + " of " + Grouped(static_cast<double>(f.letters)) +
           " letters arrived, " + Grouped(static_cast<double>(f.letters - f.arrived)) + " lost (" +
           Grouped(static_cast<double>(keys)) + " keys each, over " + Fixed(f.seconds, 1) + " s)";
}

std::optional<std::string> Floor(const std::vector<FloorRun>& runs) {
    std::vector<double> rates;
    long long wrong = 0;
    for (const FloorRun& run : runs) {
        rates.push_back(run.charsPerSecond);
        wrong += run.wrong;
    }
    auto median = Percentile(rates, 0.5);
    if (!median || wrong > 0) return std::nullopt;
    return Grouped(*median) + " chars/s";
}

std::optional<double> MedianFloor(const std::vector<FloorRun>& runs) {
    std::vector<double> rates;
    for (const FloorRun& run : runs) rates.push_back(run.charsPerSecond);
    return Percentile(rates, 0.5);
}

std::optional<std::string> Share(std::optional<double> rate, std::optional<double> floor,
                                 const char* ofWhat) {
    if (!rate || !floor || *floor <= 0) return std::nullopt;
    return Fixed(100.0 * *rate / *floor, 1) + " % of " + ofWhat;
}

std::optional<std::string> IdleCpu(const IdleFigures& f) {
    auto mean = Mean(f.cpuPercent);
    if (!mean) return std::nullopt;
    auto [low, high] = std::minmax_element(f.cpuPercent.begin(), f.cpuPercent.end());
    // A share of one core is that many hundredths of a second each second.
    return Fixed(*mean * 0.6, 2) + " s of CPU per node per minute = " + Fixed(*mean, 2) +
           " % of a core (nodes " + Fixed(*low, 2) + " to " + Fixed(*high, 2) + " %)";
}

std::optional<std::string> WakeUps(const IdleFigures& f) {
    auto wake = Mean(f.wakeUps), io = Mean(f.ioCalls);
    if (!wake) return std::nullopt;
    std::string text = Grouped(*wake) + " wake-ups/s per node (context switches)";
    if (io) text += "; " + Grouped(*io) + " read and write calls/s";
    return text;
}

std::optional<std::string> Resident(const std::vector<long long>& kb) {
    if (kb.empty()) return std::nullopt;
    auto [low, high] = std::minmax_element(kb.begin(), kb.end());
    return Fixed(static_cast<double>(*high) / 1024.0, 1) + " MB at most (nodes " +
           Fixed(static_cast<double>(*low) / 1024.0, 1) + " to " +
           Fixed(static_cast<double>(*high) / 1024.0, 1) + " MB)";
}

std::optional<std::string> Start(const std::vector<StartFigures>& runs) {
    std::vector<double> totals, waits;
    int queries = 0;
    for (const StartFigures& run : runs) {
        if (!run.finished) return std::nullopt;
        totals.push_back(run.totalMs);
        waits.push_back(run.queryWaitMs);
        queries = run.queries;
    }
    auto total = Percentile(totals, 0.5), wait = Percentile(waits, 0.5);
    if (!total) return std::nullopt;
    const std::string median = runs.size() > 1 ? " (median of " + std::to_string(runs.size()) + ")" : "";
    if (*Percentile(waits, 0.0) < 0)
        return Grouped(*total) + " ms to the room drawn, " + std::to_string(queries) + " RIPscrip queries" +
               median;
    std::vector<double> rest;
    for (size_t i = 0; i < totals.size(); ++i) rest.push_back(totals[i] - waits[i]);
    std::string text = Grouped(*total) + " ms to the room drawn, of which " + Grouped(*wait) + " ms in " +
                       std::to_string(queries) + " RIPscrip queries, " + Grouped(*Percentile(rest, 0.5)) +
                       " ms the rest";
    return text + median;
}

// The system calls of every node while the senders keep their queues
// full, against the characters carried meanwhile.
struct CallCount {
    std::string room;
    std::optional<long long> calls;
    size_t chars = 0;
};

CallCount CountCalls(BenchRoom& room, const std::string& name, const std::vector<int>& senders,
                     milliseconds span, std::mt19937& random) {
    CallCount count{name, std::nullopt, 0};
    std::vector<pid_t> pids;
    for (auto& caller : room.Callers()) pids.push_back(caller->Pid());
    count.calls = CountSyscalls(
        pids, [&] { count.chars = MeasureThroughput(room, senders, milliseconds(0), span, random).carried; });
    return count;
}

std::optional<std::string> CallsPerChar(const CallCount& c) {
    if (!c.calls || c.chars == 0) return std::nullopt;
    return Fixed(static_cast<double>(*c.calls) / static_cast<double>(c.chars), 1) + " calls/char (" +
           Grouped(static_cast<double>(*c.calls)) + " calls for " + Grouped(static_cast<double>(c.chars)) +
           " chars)";
}

void Progress(const char* what) {
    static const Clock::time_point start = Clock::now();
    std::fprintf(stderr, "room_bench: %5.1f s  %s\n",
                 std::chrono::duration<double>(Clock::now() - start).count(), what);
    std::fflush(stderr);
}

int Run(const Plan& plan) {
    const Machine machine = DescribeMachine();
    std::printf("parlour room benchmark, %s\n\n", plan.name);
    std::printf("Machine: %s, %ld cores, %s; load average at start %s\n", machine.cpu.c_str(), machine.cores,
                machine.kernel.c_str(), machine.load.c_str());
    {
        support::TempDir probe = support::MakeChatDir();
        // The door's name resolution lists every directory on the way, so their sizes matter.
        std::printf(
            "Chat directories: fresh ones under /dev/shm (%s); at start /dev/shm held %zu entries, /dev "
            "%zu\n\n",
            FileSystemType(probe.Path()).c_str(), EntriesIn("/dev/shm") - 1, EntriesIn("/dev"));
    }
    std::fflush(stdout);

    std::mt19937 random(20261224);
    TrafficSignal signal;
    Table table;
    bool roomsEntered = true;
    const std::string people2 = "2 people, 1 typing", people4 = "4 people, 1 typing",
                      all4 = "4 people, all typing";

    std::vector<StartFigures> ansi, rip, unanswered;
    Progress("start-up");
    for (int i = 0; i < plan.startRuns; ++i) ansi.push_back(MeasureStart(signal, true));
    for (int i = 0; i < plan.startRuns; ++i) rip.push_back(MeasureRipStart());
    if (plan.startUnanswered) unanswered.push_back(MeasureStart(signal, false));

    EchoFigures echo2, echo4, echoAll;
    ThroughputFigures through2, throughAll;
    PasteFigures paste2, pasteAll;
    std::vector<long long> resident2, resident4;
    // Counted only where perf or strace runs: the figure is extra, not required.
    const bool counted = !SyscallCounter().empty();
    std::vector<CallCount> calls;
    IdleFigures idle;
    {
        Progress("2 people: entering");
        BenchRoom room(signal);
        if (room.Enter(2)) {
            Progress("2 people: echo");
            echo2 = MeasureEcho(room, {1}, plan.echoLetters, random);
            Progress("2 people: throughput");
            through2 = MeasureThroughput(room, {1}, plan.throughputWarmUp, plan.throughputSpan, random);
            Progress("2 people: paste");
            paste2 = MeasurePaste(room, {1}, plan.pasteKeys, plan.pasteQuiet, random);
            if (counted) {
                Progress("2 people: system calls");
                calls.push_back(CountCalls(room, people2, {1}, plan.countSpan, random));
            }
            resident2 = PeakResident(room);
        } else {
            roomsEntered = false;
        }
        Progress("2 people: leaving");
    }
    {
        Progress("4 people: entering");
        BenchRoom room(signal);
        if (room.Enter(4)) {
            Progress("4 people: idle");
            idle = MeasureIdle(room, plan.idleSpan);
            Progress("4 people: echo, one typing");
            echo4 = MeasureEcho(room, {1}, plan.echoLetters, random);
            Progress("4 people: echo, all typing");
            echoAll = MeasureEcho(room, {1, 2, 3, 4}, plan.echoLetters, random);
            Progress("4 people: throughput, all typing");
            throughAll =
                MeasureThroughput(room, {1, 2, 3, 4}, plan.throughputWarmUp, plan.throughputSpan, random);
            Progress("4 people: paste, all pasting");
            pasteAll = MeasurePaste(room, {1, 2, 3, 4}, plan.pasteKeys, plan.pasteQuiet, random);
            if (counted) {
                Progress("4 people: system calls, all typing");
                calls.push_back(CountCalls(room, all4, {1, 2, 3, 4}, plan.countSpan, random));
            }
            resident4 = PeakResident(room);
        } else {
            roomsEntered = false;
        }
        Progress("4 people: leaving");
    }

    // Two machines sharing the directory, as over NFS: node 1 reaches it
    // through a FUSE mount, whose change events never see node 2's writes.
    EchoFigures echoMount;
    bool mountTried = false;
    if (std::system("command -v bindfs >/dev/null 2>&1") == 0) {
        Progress("2 people, one on a FUSE mount: echo");
        BenchRoom room(signal);
        support::TempDir mount("/tmp/parlour-bench-mount-XXXXXX");
        std::string command = "bindfs " + room.ChatDir().Path() + " " + mount.Path() + " 2>/dev/null";
        if (std::system(command.c_str()) == 0) {
            mountTried = true;
            if (room.Enter(2, mount.PathWithSlash())) {
                echoMount = MeasureEcho(room, {1, 2}, std::max<size_t>(plan.echoLetters / 4, 25), random);
            } else
                roomsEntered = false;
            room.Callers().clear();
            if (std::system(("umount " + mount.Path() + " 2>/dev/null").c_str()) != 0)
                Progress("the FUSE mount stays mounted");
        }
    }

    Progress("floors");
    std::vector<FloorRun> platformFloor, bare, twoNodes;
    {
        support::TempDir dir = support::MakeChatDir();
        for (int i = 0; i < plan.floorRuns; ++i) {
            platformFloor.push_back(PlatformHandshakes(dir.Path(), plan.floorSpan));
            bare.push_back(BareHandshakes(dir.Path(), plan.floorSpan));
            twoNodes.push_back(TwoNodeHandshakes(dir.Path(), plan.floorSpan));
        }
    }
    const std::vector<double> ptyPath = PtyPathLatencies(plan.ptyKeys, random);

    Progress("done");
    table.Row("Echo p50 / p99 / max, key on A to the letter drawn on B's stream", people2,
              Latency(echo2.remoteMs, echo2.expected, echo2.lost, echo2.misplaced));
    table.Row("Echo p50 / p99 / max, key on A to the letter drawn on B's stream", people4 + " (to 3)",
              Latency(echo4.remoteMs, echo4.expected, echo4.lost, echo4.misplaced));
    table.Row("Echo p50 / p99 / max, key on A to the letter drawn on B's stream", all4 + " (12 pairs)",
              Latency(echoAll.remoteMs, echoAll.expected, echoAll.lost, echoAll.misplaced));
    if (mountTried)
        table.Row("Echo p50 / p99 / max, both ways, one node through a FUSE mount (polled as NFS is)",
                  "2 people, both typing",
                  Latency(echoMount.remoteMs, echoMount.expected, echoMount.lost, echoMount.misplaced));
    table.Row("Own echo p50 / p99 / max, key to the letter drawn on the typist's stream", people2,
              Latency(echo2.ownMs, 0, 0, 0));
    table.Row("Pseudo-terminal path alone p50 / p99 / max (key through two ptys and a copying thread)",
              "no door", Latency(ptyPath, 0, 0, 0));
    table.Row("Throughput A to B, A's queue never empty", people2, PairRates(through2));
    table.Row("Throughput per pair, every queue never empty", all4, PairRates(throughAll));
    table.Row("Paste: letters that arrive", "2 people, A pasting", PasteText(paste2, plan.pasteKeys));
    table.Row("Paste: letters that arrive", "4 people, all pasting (12 pairs)",
              PasteText(pasteAll, plan.pasteKeys));
    table.Row(
        "Floor: one character's handshake back to back in one process, the door's room-file calls on "
        "its names, the directory watched as the door watches it",
        "tmpfs", Floor(platformFloor));
    table.Row(
        "Floor: the same in bare system calls (the mailbox opened once and checked; a positioned read a "
        "look, a positioned write a write)",
        "tmpfs", Floor(bare));
    table.Row(
        "Floor: the bare handshake between two threads, each looking for 200 us, then sleeping on its own "
        "watch until the other's change",
        "tmpfs", Floor(twoNodes));
    table.Row("The door's room-file calls as a share of the bare floor", "tmpfs",
              Share(MedianFloor(platformFloor), MedianFloor(bare), "the bare floor"));
    table.Row("Door throughput as a share of the bare floor", people2,
              Share(Mean(through2.pairRates), MedianFloor(bare), "the bare floor"));
    table.Row("Door throughput as a share of the bare floor", all4,
              Share(Mean(throughAll.pairRates), MedianFloor(bare), "the bare floor"));
    table.Row("Door throughput as a share of the two-thread floor", people2,
              Share(Mean(through2.pairRates), MedianFloor(twoNodes), "the two-thread floor"));
    table.Row("Door throughput as a share of the two-thread floor", all4,
              Share(Mean(throughAll.pairRates), MedianFloor(twoNodes), "the two-thread floor"));
    // A counter that is there but may not attach (no ptrace, no perf
    // events) leaves the figure out rather than failing the run.
    for (const CallCount& c : calls)
        if (!CallsPerChar(c))
            Progress(("no system-call count (" + SyscallCounter() + " could not count): " + c.room).c_str());
        else
            table.Row("System calls per character relayed, both ends, full speed (counted by " +
                          SyscallCounter() + ")",
                      c.room, CallsPerChar(c));
    table.Row("Idle CPU per node, nobody typing (" +
                  Grouped(static_cast<double>(plan.idleSpan.count()) / 1000) + " s)",
              "4 people", IdleCpu(idle));
    table.Row("Idle wake-ups per node", "4 people", WakeUps(idle));
    table.Row("Peak resident size per node (VmHWM, after all traffic)", "2 people", Resident(resident2));
    table.Row("Peak resident size per node (VmHWM, after all traffic)", "4 people", Resident(resident4));
    table.Row(
        "Start-up, process start to the room drawn (the caller's Enter not counted), an ANSI terminal "
        "(answers the cursor position query at once)",
        "1 person", Start(ansi));
    table.Row(
        "Start-up, a RIPscrip 1.54 terminal that holds the door's files (answers both queries), to the "
        "RIPscrip room",
        "1 person", Start(rip));
    if (plan.startUnanswered)
        table.Row("Start-up, a terminal that answers nothing", "1 person", Start(unanswered));
    table.Print();

    if (!roomsEntered || !table.Missing().empty()) {
        for (const std::string& what : table.Missing())
            std::fprintf(stderr, "room_bench: no figure: %s\n", what.c_str());
        return 1;
    }
    return 0;
}

// Four people all typing with full queues for a while, and their rate: a
// room to attach a profiler to.
int RunBusy(int seconds) {
    std::mt19937 random(20261224);
    TrafficSignal signal;
    BenchRoom room(signal);
    if (!room.Enter(4)) return 1;
    for (int node = 1; node <= 4; ++node)
        std::fprintf(stderr, "room_bench: node %d is pid %d\n", node,
                     static_cast<int>(room.Caller(node).Pid()));
    ThroughputFigures figures =
        MeasureThroughput(room, {1, 2, 3, 4}, milliseconds(1000), milliseconds(seconds * 1000), random);
    std::printf("4 people, all typing: %s\n", PairRates(figures).value_or("no figure").c_str());
    return 0;
}

// Two people idle in a room whose chat directory holds `junk` files that
// are no room files, then the same while another program makes and deletes
// junk names as fast as it can: what each node pays for them.
int RunJunk(int junk) {
    TrafficSignal signal;
    BenchRoom room(signal);
    if (!room.Enter(2)) return 1;
    const milliseconds span(20000);
    const std::string dir = room.ChatDir().Path();
    Progress("making the junk files");
    for (int i = 0; i < junk; ++i) {
        const std::string name = dir + "/JUNK" + std::to_string(i) + ".TMP";
        int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0) ::close(fd);
    }
    Progress("idle with the junk");
    const IdleFigures still = MeasureIdle(room, span);
    Progress("idle with junk names made and deleted");
    std::atomic<bool> stop{false};
    std::thread churn([&] {
        const std::string temp = dir + "/.churn", name = dir + "/CHURN.TMP";
        while (!stop) {
            int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
            if (fd >= 0) ::close(fd);
            ::rename(temp.c_str(), name.c_str());
            ::unlink(name.c_str());
        }
    });
    const IdleFigures churned = MeasureIdle(room, span);
    stop = true;
    churn.join();
    Progress("idle with a junk file written in place meanwhile");
    stop = false;
    std::thread writer([&] {
        const int fd = ::open((dir + "/WRITTEN.LOG").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        for (off_t at = 0; fd >= 0 && !stop; at = (at + 1) % 4096) (void)!::pwrite(fd, "x", 1, at);
        if (fd >= 0) ::close(fd);
    });
    const IdleFigures written = MeasureIdle(room, span);
    stop = true;
    writer.join();
    std::printf("| Figure | Room | Measured |\n|---|---|---|\n");
    std::printf("| Idle CPU per node, %d junk files (20 s) | 2 people | %s |\n", junk,
                IdleCpu(still).value_or("no figure").c_str());
    std::printf(
        "| Idle CPU per node, %d junk files, junk names made and deleted meanwhile (20 s) | 2 people | %s "
        "|\n",
        junk, IdleCpu(churned).value_or("no figure").c_str());
    std::printf(
        "| Idle CPU per node, %d junk files, one of them written in place without a pause meanwhile (20 s) | "
        "2 people | %s |\n",
        junk, IdleCpu(written).value_or("no figure").c_str());
    return 0;
}

// The floors and the system calls per character alone, to compare two
// builds of the door in one sitting.
int RunCounts() {
    std::mt19937 random(20261224);
    TrafficSignal signal;
    const bool counted = !SyscallCounter().empty();
    std::vector<CallCount> calls;
    std::vector<ThroughputFigures> rates;
    for (int people : {2, 4}) {
        BenchRoom room(signal);
        if (!room.Enter(people)) return 1;
        std::vector<int> senders = people == 2 ? std::vector<int>{1} : std::vector<int>{1, 2, 3, 4};
        rates.push_back(MeasureThroughput(room, senders, milliseconds(1000), milliseconds(5000), random));
        if (counted)
            calls.push_back(
                CountCalls(room, std::to_string(people) + " people", senders, milliseconds(3000), random));
    }
    std::vector<FloorRun> platformFloor, bare, twoNodes;
    support::TempDir dir = support::MakeChatDir();
    for (int i = 0; i < 3; ++i) {
        platformFloor.push_back(PlatformHandshakes(dir.Path(), milliseconds(1000)));
        bare.push_back(BareHandshakes(dir.Path(), milliseconds(1000)));
        twoNodes.push_back(TwoNodeHandshakes(dir.Path(), milliseconds(1000)));
    }
    std::printf("floor, room-file calls: %s\nfloor, bare: %s\nfloor, two threads: %s\n",
                Floor(platformFloor).value_or("none").c_str(), Floor(bare).value_or("none").c_str(),
                Floor(twoNodes).value_or("none").c_str());
    for (size_t i = 0; i < rates.size(); ++i)
        std::printf(
            "%d people: %s, %s, %s\n", i == 0 ? 2 : 4, PairRates(rates[i]).value_or("none").c_str(),
            Share(Mean(rates[i].pairRates), MedianFloor(bare), "the bare floor").value_or("none").c_str(),
            Share(Mean(rates[i].pairRates), MedianFloor(twoNodes), "the two-thread floor")
                .value_or("none")
                .c_str());
    for (const CallCount& c : calls)
        std::printf("%s: %s (%s)\n", c.room.c_str(), CallsPerChar(c).value_or("none").c_str(),
                    SyscallCounter().c_str());
    return 0;
}

}  // namespace

}  // namespace bench

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--busy") == 0) return bench::RunBusy(std::atoi(argv[2]));
    if (argc == 3 && std::strcmp(argv[1], "--junk") == 0) return bench::RunJunk(std::atoi(argv[2]));
    if (argc == 2 && std::strcmp(argv[1], "--counts") == 0) return bench::RunCounts();
    const bench::Plan* plan = &bench::kFull;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--short") == 0) {
            plan = &bench::kShort;
        } else {
            std::fprintf(stderr, "usage: room_bench [--short]\n");
            return 2;
        }
    }
    return bench::Run(*plan);
}
