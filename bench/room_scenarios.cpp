#include "bench/room_scenarios.h"

#include "bench/handshake_floor.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <thread>

#include "bench/proc_figures.h"
#include "tests/support/rip_terminal.h"

namespace bench {

namespace {

using std::chrono::duration;

constexpr milliseconds kEnterBound{30000};
constexpr milliseconds kMarkBound{3000};
constexpr milliseconds kDrainBound{30000};
constexpr milliseconds kPasteBound{300000};
constexpr milliseconds kWriteBound{60000};
// Keys in flight per sender during the throughput run: well inside the
// door's queue of 505, so that nothing is dropped, and never empty.
constexpr size_t kInFlight = 200;
constexpr size_t kWriteChunk = 32;
// The door should not run out of keys: the plan allows this many a second.
constexpr double kMaxRate = 50000;

double Ms(Clock::duration d) { return duration<double, std::milli>(d).count(); }

std::vector<TimedCaller*> Others(BenchRoom& room, int typist) {
    std::vector<TimedCaller*> others;
    for (auto& caller : room.Callers())
        if (caller->Node() != typist) others.push_back(caller.get());
    return others;
}

void ClearAll(BenchRoom& room) {
    for (auto& caller : room.Callers()) caller->ClearArrivals();
}

// Keys the slowest receiver has been drawn of the sender's plan.
size_t Delivered(BenchRoom& room, int sender, const KeyPlan& plan) {
    size_t least = plan.keys.size();
    for (TimedCaller* receiver : Others(room, sender))
        least = std::min(least, plan.KeysThrough(receiver->Count(sender)));
    return least;
}

// Keys of the plan carried to the receiver by the moment: those up to the
// last letter drawn by then.
size_t CarriedBy(const std::vector<Arrival>& arrivals, const KeyPlan& plan, Clock::time_point moment) {
    auto after = std::upper_bound(arrivals.begin(), arrivals.end(), moment,
                                  [](Clock::time_point t, const Arrival& a) { return t < a.at; });
    return plan.KeysThrough(static_cast<size_t>(after - arrivals.begin()));
}

}  // namespace

support::CallerSpec BenchCaller(int node) {
    static const std::array<const char*, kMaxPeople> kNames = {"Alice Smith", "Bob Jones", "Carol Brown",
                                                               "Dave Green"};
    support::CallerSpec caller;
    caller.node = node;
    caller.name = kNames[static_cast<size_t>(node - 1) % kNames.size()];
    return caller;
}

bool BenchRoom::Enter(int people, const std::string& firstNodeDir) {
    for (int node = 1; node <= people; ++node) {
        std::vector<std::string> extra;
        if (node == 1 && !firstNodeDir.empty()) extra.push_back("EXTRA " + firstNodeDir);
        callers_.push_back(std::make_unique<TimedCaller>(chat_, BenchCaller(node), signal_, true, extra));
        if (!callers_.back()->EnterRoom(kEnterBound)) {
            std::fprintf(stderr, "node %d did not enter the room\n%s", node, callers_.back()->Dump().c_str());
            return false;
        }
    }
    // The door's own texts (labels, the status line) hold letters of the
    // typists' too; a mark of the typist's that no text holds tells when
    // each screen is done with them.
    for (auto& typist : callers_) {
        const int node = typist->Node();
        const std::string& letters = Letters(node);
        std::string mark;
        for (int i = 0; i < 3; ++i) mark += letters.substr(letters.size() - 2);
        // A node that has not yet seen someone arrive sends them nothing of
        // what is typed meanwhile (a node on a polled directory sees late):
        // the mark is typed again until everybody has drawn it.
        bool drawn = false;
        for (auto until = Clock::now() + kEnterBound; !drawn && Clock::now() < until;) {
            typist->WriteAll(mark + "\r", kEnterBound);
            drawn = signal_.WaitFor(
                [&] {
                    for (auto& viewer : callers_) {
                        std::string seen;
                        for (const Arrival& a : viewer->Arrivals(node)) seen += a.ch;
                        if (seen.find(mark) == std::string::npos) return false;
                    }
                    return true;
                },
                kMarkBound);
        }
        if (!drawn) {
            std::fprintf(stderr, "the letter of node %d was not drawn everywhere\n%s", node, Dump().c_str());
            return false;
        }
    }
    ClearAll(*this);
    return true;
}

std::string BenchRoom::Dump() const {
    std::string out;
    for (const auto& caller : callers_) out += caller->Dump();
    return out;
}

EchoFigures MeasureEcho(BenchRoom& room, const std::vector<int>& typists, size_t letters,
                        std::mt19937& random) {
    std::vector<KeyPlan> plans;
    std::vector<std::vector<Clock::time_point>> sent(typists.size());
    std::vector<std::thread> threads;
    for (int typist : typists) plans.push_back(PlanOfLetters(typist, letters, random));
    for (size_t i = 0; i < typists.size(); ++i) {
        const unsigned seed = static_cast<unsigned>(random());
        threads.emplace_back([&, i, seed] {
            std::mt19937 pace(seed);
            std::uniform_int_distribution<long long> gapUs(kTypingGapMin.count(), kTypingGapMax.count());
            TimedCaller& typist = room.Caller(typists[i]);
            auto next = Clock::now();
            for (char key : plans[i].keys) {
                std::this_thread::sleep_until(next);
                const auto at = Clock::now();
                if (!typist.WriteAll(std::string_view(&key, 1), kWriteBound)) return;
                if (key != '\r') sent[i].push_back(at);
                next += std::chrono::microseconds(gapUs(pace));
            }
        });
    }
    for (std::thread& t : threads) t.join();
    room.Signal().WaitFor(
        [&] {
            for (size_t i = 0; i < typists.size(); ++i)
                for (auto& viewer : room.Callers())
                    if (viewer->Count(typists[i]) < sent[i].size()) return false;
            return true;
        },
        kDrainBound);

    EchoFigures figures;
    for (size_t i = 0; i < typists.size(); ++i) {
        const int typist = typists[i];
        const KeyPlan& plan = plans[i];
        for (auto& viewer : room.Callers()) {
            const bool own = viewer->Node() == typist;
            const std::vector<Arrival> arrivals = viewer->Arrivals(typist);
            if (!own) figures.expected += sent[i].size();
            size_t matched = 0;
            for (; matched < arrivals.size() && matched < sent[i].size(); ++matched) {
                if (arrivals[matched].ch != plan.keys[plan.letterAt[matched]]) break;
                (own ? figures.ownMs : figures.remoteMs)
                    .push_back(Ms(arrivals[matched].at - sent[i][matched]));
            }
            if (own) continue;
            figures.misplaced += std::min(arrivals.size(), sent[i].size()) - matched;
            figures.lost += sent[i].size() - std::min(arrivals.size(), sent[i].size());
        }
    }
    ClearAll(room);
    return figures;
}

ThroughputFigures MeasureThroughput(BenchRoom& room, const std::vector<int>& senders, milliseconds warmUp,
                                    milliseconds span, std::mt19937& random) {
    const double seconds = duration<double>(warmUp + span).count();
    std::vector<KeyPlan> plans;
    for (int sender : senders)
        plans.push_back(PlanOfKeys(sender, static_cast<size_t>(kMaxRate * seconds), random));
    std::vector<size_t> written(senders.size(), 0);
    const auto start = Clock::now();
    const auto from = start + warmUp, until = from + span;
    std::vector<std::thread> threads;
    for (size_t i = 0; i < senders.size(); ++i) {
        threads.emplace_back([&, i] {
            TimedCaller& caller = room.Caller(senders[i]);
            const KeyPlan& plan = plans[i];
            size_t& done = written[i];
            auto roomForMore = [&] {
                return done - Delivered(room, senders[i], plan) + kWriteChunk <= kInFlight;
            };
            while (Clock::now() < until && done < plan.keys.size()) {
                if (!roomForMore()) {
                    room.Signal().WaitFor(roomForMore, milliseconds(2));
                    continue;
                }
                const size_t n = std::min(kWriteChunk, plan.keys.size() - done);
                const size_t taken = caller.WriteSome(std::string_view(plan.keys).substr(done, n));
                done += taken;
                if (taken == 0) std::this_thread::sleep_for(milliseconds(1));
            }
        });
    }
    for (std::thread& t : threads) t.join();
    // The keys still in flight arrive before the next measurement starts.
    auto lettersWritten = [&](size_t i) {
        const KeyPlan& plan = plans[i];
        return static_cast<size_t>(std::lower_bound(plan.letterAt.begin(), plan.letterAt.end(), written[i]) -
                                   plan.letterAt.begin());
    };
    room.Signal().WaitFor(
        [&] {
            for (size_t i = 0; i < senders.size(); ++i)
                for (TimedCaller* receiver : Others(room, senders[i]))
                    if (receiver->Count(senders[i]) < lettersWritten(i)) return false;
            return true;
        },
        kDrainBound);

    ThroughputFigures figures;
    for (size_t i = 0; i < senders.size(); ++i) {
        for (TimedCaller* receiver : Others(room, senders[i])) {
            const std::vector<Arrival> arrivals = receiver->Arrivals(senders[i]);
            const size_t carried = CarriedBy(arrivals, plans[i], until) - CarriedBy(arrivals, plans[i], from);
            figures.pairRates.push_back(static_cast<double>(carried) / duration<double>(span).count());
            figures.lost += lettersWritten(i) - std::min(lettersWritten(i), arrivals.size());
            figures.carried += CarriedBy(arrivals, plans[i], Clock::time_point::max());
        }
    }
    ClearAll(room);
    return figures;
}

PasteFigures MeasurePaste(BenchRoom& room, const std::vector<int>& senders, size_t keys, milliseconds quiet,
                          std::mt19937& random) {
    std::vector<KeyPlan> plans;
    for (int sender : senders) plans.push_back(PlanOfKeys(sender, keys, random));
    const auto start = Clock::now();
    std::vector<std::thread> threads;
    std::vector<char> pasted(senders.size(), 0);
    for (size_t i = 0; i < senders.size(); ++i)
        threads.emplace_back(
            [&, i] { pasted[i] = room.Caller(senders[i]).WriteAll(plans[i].keys, kWriteBound); });
    for (std::thread& t : threads) t.join();

    // Over once every key has been read and nothing has been drawn for the quiet time.
    auto lastDrawn = [&] {
        Clock::time_point last = start;
        for (int sender : senders)
            for (TimedCaller* receiver : Others(room, sender))
                last = std::max(last, receiver->LastArrival(sender));
        return last;
    };
    PasteFigures figures;
    figures.finished = room.Signal().WaitFor(
        [&] {
            for (int sender : senders)
                if (room.Caller(sender).KeysUnread() > 0) return false;
            return Clock::now() - lastDrawn() >= quiet;
        },
        kPasteBound);
    for (size_t i = 0; i < senders.size(); ++i) {
        if (!pasted[i]) figures.finished = false;
        for (TimedCaller* receiver : Others(room, senders[i])) {
            figures.letters += plans[i].Letters();
            figures.arrived += std::min(receiver->Count(senders[i]), plans[i].Letters());
        }
    }
    figures.seconds = duration<double>(lastDrawn() - start).count();
    ClearAll(room);
    return figures;
}

IdleFigures MeasureIdle(BenchRoom& room, milliseconds span) {
    // The last letters of the settling are still being drawn on the sysop's consoles.
    std::this_thread::sleep_for(milliseconds(500));
    std::vector<ProcessCounters> before;
    for (auto& caller : room.Callers()) before.push_back(ReadCounters(caller->Pid()));
    const auto start = Clock::now();
    std::this_thread::sleep_for(span);
    std::vector<ProcessCounters> after;
    for (auto& caller : room.Callers()) after.push_back(ReadCounters(caller->Pid()));
    const double wall = duration<double>(Clock::now() - start).count();

    IdleFigures figures;
    for (size_t i = 0; i < before.size(); ++i) {
        const ProcessCounters &b = before[i], &a = after[i];
        if (b.cpuTicks >= 0 && a.cpuTicks >= 0)
            figures.cpuPercent.push_back(100.0 * static_cast<double>(a.cpuTicks - b.cpuTicks) /
                                         ClockTicksPerSecond() / wall);
        if (b.contextSwitches >= 0 && a.contextSwitches >= 0)
            figures.wakeUps.push_back(static_cast<double>(a.contextSwitches - b.contextSwitches) / wall);
        if (b.ioCalls >= 0 && a.ioCalls >= 0)
            figures.ioCalls.push_back(static_cast<double>(a.ioCalls - b.ioCalls) / wall);
    }
    return figures;
}

std::vector<long long> PeakResident(BenchRoom& room) {
    std::vector<long long> peaks;
    for (auto& caller : room.Callers()) {
        const long long kb = PeakResidentKb(caller->Pid());
        if (kb >= 0) peaks.push_back(kb);
    }
    return peaks;
}

StartFigures MeasureStart(TrafficSignal& signal, bool answers) {
    support::TempDir chat = support::MakeChatDir();
    TimedCaller caller(chat, BenchCaller(1), signal, answers);
    StartFigures figures;
    figures.finished = caller.EnterRoom(kEnterBound);
    if (!figures.finished) {
        std::fprintf(stderr, "the door did not start\n%s", caller.Dump().c_str());
        return figures;
    }
    const StartMarks marks = caller.Marks();
    figures.totalMs = Ms(marks.title - marks.started) + Ms(marks.room - marks.enterSent);
    for (Clock::duration wait : marks.queryWaits) figures.queryWaitMs += Ms(wait);
    figures.queries = static_cast<int>(marks.queryWaits.size());
    return figures;
}

StartFigures MeasureRipStart() {
    support::TempDir chat = support::MakeChatDir();
    StartFigures figures;
    const Clock::time_point started = Clock::now();
    support::ChatNode node(chat, BenchCaller(1), {}, support::RipOptions('1'), support::SampleMedia());
    support::DoorProcess& door = node.Door();
    // The title screen is out with its mouse field, the last line the door
    // sends before it waits for the click.
    const std::string titleEnd = std::string(support::kTitleField) + "\r\n";
    if (!door.WaitBytes(support::Side::kCaller, titleEnd, kEnterBound)) {
        std::fprintf(stderr, "no RIPscrip title screen\n%s", door.Dump().c_str());
        return figures;
    }
    const Clock::time_point title = Clock::now();
    // The click on the title screen.
    door.SendCaller(support::HostKeys("^M"));
    const Clock::time_point enterSent = Clock::now();
    if (!door.WaitText(support::Side::kCaller, "[" + node.FirstName() + "]", kEnterBound)) {
        std::fprintf(stderr, "no RIPscrip room\n%s", door.Dump().c_str());
        return figures;
    }
    figures.totalMs = Ms(title - started) + Ms(Clock::now() - enterSent);
    figures.queries = door.RipQueries();
    figures.finished = true;
    return figures;
}

}  // namespace bench
