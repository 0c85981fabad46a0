#include "bench/timed_caller.h"

#include <errno.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdlib>

#include "tests/support/door_process.h"

namespace bench {

namespace {

constexpr size_t kTailKept = 600;
constexpr size_t kTextKept = 4096;
constexpr int kReadPollMs = 100;
// The harness's title page ends with this text (tests/support/chat_node.cpp).
constexpr std::string_view kTitleText = "Press ENTER to chat";
constexpr std::string_view kPositionQuery = "\x1b[6n";
// Where the cursor is does not matter to the door.
constexpr std::string_view kPositionReport = "\x1b[1;1R";

}  // namespace

void TrafficSignal::Notify() {
    { std::lock_guard lock(mutex_); }
    changed_.notify_all();
}

bool TrafficSignal::WaitFor(const std::function<bool()>& condition, Clock::duration bound) {
    const auto deadline = Clock::now() + bound;
    std::unique_lock lock(mutex_);
    while (!condition()) {
        if (Clock::now() >= deadline) return false;
        // The bound on each wait covers conditions that no arrival changes.
        changed_.wait_for(lock, milliseconds(5));
    }
    return true;
}

TimedCaller::TimedCaller(const support::TempDir& chat, support::CallerSpec caller, TrafficSignal& signal,
                         bool answers, std::vector<std::string> extraControl)
    : chat_(chat), caller_(std::move(caller)), signal_(signal), answers_(answers) {
    std::string first = caller_.name.substr(0, caller_.name.find(' '));
    for (char& c : first)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    label_ = "[" + first + "]";
    title_ = kTitleText;
    reader_ = std::thread([this] { Read(); });

    support::DoorOptions options;
    // The harness keeps out of the caller's connection: it is this object's.
    options.caller = support::CallerLink::kNone;
    options.env = {{"PARLOUR_COM1", pty_.SlaveName()}};
    // Another build of the door, to measure it with this benchmark.
    if (const char* door = std::getenv("PARLOUR_BENCH_DOOR")) options.program = door;
    {
        std::lock_guard lock(mutex_);
        marks_.started = Clock::now();
    }
    node_ = std::make_unique<support::ChatNode>(chat, caller_, std::move(extraControl), options);
}

TimedCaller::~TimedCaller() {
    // The door is ended while its output is still read: a full connection
    // would hold it in its goodbye.
    node_.reset();
    stop_ = true;
    if (reader_.joinable()) reader_.join();
}

void TimedCaller::Read() {
    char buf[4096];
    while (!stop_) {
        pollfd p{pty_.MasterFd(), POLLIN, 0};
        const int ready = poll(&p, 1, kReadPollMs);
        if (ready <= 0) continue;
        const ssize_t n = read(pty_.MasterFd(), buf, sizeof buf);
        const Clock::time_point at = Clock::now();
        if (n > 0) {
            Take(buf, static_cast<size_t>(n), at);
            signal_.Notify();
        } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
            // No slave open for a moment (EIO): nothing to read until the door opens it.
            std::this_thread::sleep_for(milliseconds(5));
        }
    }
}

void TimedCaller::Take(const char* bytes, size_t n, Clock::time_point at) {
    int reports = 0;
    {
        std::lock_guard lock(mutex_);
        tail_.append(bytes, n);
        if (tail_.size() > kTailKept) tail_.erase(0, tail_.size() - kTailKept);
        for (size_t i = 0; i < n; ++i) {
            if (queryOpen_) {
                // The position query sent right behind the RIPscrip query
                // is part of the question; the wait ends with the next byte.
                if (positionAt_ < kPositionQuery.size() && bytes[i] == kPositionQuery[positionAt_]) {
                    ++positionAt_;
                } else {
                    marks_.queryWaits.push_back(at - queryAt_);
                    queryOpen_ = false;
                }
            }
            const StreamEvent event = stream_.Feed(static_cast<uint8_t>(bytes[i]));
            if (event.query) {
                queryOpen_ = true;
                positionAt_ = 0;
                queryAt_ = at;
            }
            if (event.position && answers_) ++reports;
            if (!roomSeen_ && event.text) {
                text_ += event.ch;
                if (!titleSeen_ && text_.ends_with(title_)) {
                    titleSeen_ = true;
                    marks_.title = at;
                }
                if (titleSeen_ && text_.ends_with(label_)) {
                    roomSeen_ = true;
                    marks_.room = at;
                }
                if (text_.size() > kTextKept) text_.erase(0, text_.size() - kTextKept / 2);
            }
            // Letters count from the room's first drawing on. The door's own
            // texts among them (labels, the status line) come before the room
            // is settled, and the counts start again then (BenchRoom::Enter).
            if (roomSeen_ && event.text) {
                const int typist = TypistOf(event.ch);
                if (typist != 0) arrivals_[typist].push_back(Arrival{at, event.ch});
            }
        }
    }
    // Answered only once the query is there: the door flushes its input when it sets the line up.
    for (; reports > 0; --reports) support::WriteAll(pty_.MasterFd(), kPositionReport, milliseconds(2000));
}

bool TimedCaller::EnterRoom(milliseconds bound) {
    auto seen = [this](const bool& flag) {
        return [this, &flag] {
            std::lock_guard lock(mutex_);
            return flag;
        };
    };
    if (!signal_.WaitFor(seen(titleSeen_), bound)) return false;
    {
        std::lock_guard lock(mutex_);
        marks_.enterSent = Clock::now();
    }
    if (!WriteAll("\r", bound)) return false;
    if (!signal_.WaitFor(seen(roomSeen_), bound)) return false;
    const std::string presence = "ONNOW" + std::to_string(caller_.node) + ".DAT";
    return signal_.WaitFor([&] { return chat_.Exists(presence); }, bound);
}

StartMarks TimedCaller::Marks() const {
    std::lock_guard lock(mutex_);
    return marks_;
}

size_t TimedCaller::WriteSome(std::string_view keys) {
    if (keys.empty()) return 0;
    for (;;) {
        const ssize_t n = write(pty_.MasterFd(), keys.data(), keys.size());
        if (n >= 0) return static_cast<size_t>(n);
        if (errno != EINTR) return 0;
    }
}

bool TimedCaller::WriteAll(std::string_view keys, milliseconds bound) {
    // The bound is on a stall, not on the whole: a long paste may take long.
    auto lastProgress = Clock::now();
    while (!keys.empty()) {
        const size_t taken = WriteSome(keys);
        if (taken > 0) {
            keys.remove_prefix(taken);
            lastProgress = Clock::now();
            continue;
        }
        if (Clock::now() - lastProgress > bound) return false;
        pollfd p{pty_.MasterFd(), POLLOUT, 0};
        poll(&p, 1, 100);
    }
    return true;
}

size_t TimedCaller::KeysUnread() const {
    int waiting = 0;
    if (ioctl(pty_.SlaveFd(), FIONREAD, &waiting) != 0) return 0;
    return static_cast<size_t>(waiting);
}

size_t TimedCaller::Count(int typist) const {
    std::lock_guard lock(mutex_);
    return arrivals_[typist].size();
}

std::vector<Arrival> TimedCaller::Arrivals(int typist) const {
    std::lock_guard lock(mutex_);
    return arrivals_[typist];
}

Clock::time_point TimedCaller::LastArrival(int typist) const {
    std::lock_guard lock(mutex_);
    return arrivals_[typist].empty() ? Clock::time_point{} : arrivals_[typist].back().at;
}

void TimedCaller::ClearArrivals() {
    std::lock_guard lock(mutex_);
    for (auto& list : arrivals_) list.clear();
}

std::string TimedCaller::Dump() const {
    std::string tail;
    {
        std::lock_guard lock(mutex_);
        tail = tail_;
    }
    return "node " + std::to_string(caller_.node) + " caller stream ends: " + support::Escaped(tail) + "\n" +
           node_->Door().Dump();
}

}  // namespace bench
