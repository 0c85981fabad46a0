// One node of the benchmark's room: the real door, and its caller's
// terminal played on a pseudo-terminal that a thread of its own reads as
// soon as anything arrives, stamping each read with the time. No screen is
// kept: what the benchmark times is when a typed letter is drawn, and the
// reader does only what that needs, so the measuring side is never what
// the figures show. The sysop's console is the harness's (DoorProcess).
#pragma once

#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "bench/caller_stream.h"
#include "bench/key_plan.h"
#include "tests/support/chat_node.h"
#include "tests/support/pty.h"

namespace bench {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Wakes whoever waits for something to arrive on any caller of a room.
class TrafficSignal {
public:
    void Notify();
    // Checks the condition after each arrival until it holds or the bound passes.
    bool WaitFor(const std::function<bool()>& condition, Clock::duration bound);

private:
    std::mutex mutex_;
    std::condition_variable changed_;
};

// A letter drawn on this caller's screen, and when its byte arrived.
struct Arrival {
    Clock::time_point at;
    char ch;
};

// The moments of a door's start, as its caller's terminal saw them.
struct StartMarks {
    Clock::time_point started;    // just before the door was started
    Clock::time_point title;      // the title page's last text arrived
    Clock::time_point enterSent;  // the caller pressed Enter
    Clock::time_point room;       // the own window's label arrived
    // For each RIPscrip query: from its arrival to the next byte after it
    // and the cursor position query behind it, which the door sends only
    // once it has stopped waiting for an answer.
    std::vector<Clock::duration> queryWaits;
};

class TimedCaller {
public:
    // Starts the door for the caller; with answers the terminal answers the
    // cursor position query at once, as an ANSI terminal does (and ignores
    // the RIPscrip query); without, it answers nothing.
    TimedCaller(const support::TempDir& chat, support::CallerSpec caller, TrafficSignal& signal,
                bool answers = true, std::vector<std::string> extraControl = {});
    ~TimedCaller();
    TimedCaller(const TimedCaller&) = delete;
    TimedCaller& operator=(const TimedCaller&) = delete;

    int Node() const { return caller_.node; }
    pid_t Pid() { return node_->Door().Pid(); }

    // Waits for the title page, presses Enter, and waits for the room with
    // the own label and for the presence file in the chat directory.
    bool EnterRoom(milliseconds bound);
    StartMarks Marks() const;

    // Keys from the caller: as many as the connection takes now, or all of
    // them (false when the connection takes nothing for a whole bound).
    size_t WriteSome(std::string_view keys);
    bool WriteAll(std::string_view keys, milliseconds bound);
    // Keys in the connection that the door has not read yet.
    size_t KeysUnread() const;

    // Letters of the typist drawn here since the room was drawn or the last Clear.
    size_t Count(int typist) const;
    std::vector<Arrival> Arrivals(int typist) const;
    Clock::time_point LastArrival(int typist) const;
    void ClearArrivals();

    // The end of the caller's stream and the door's state, for a failure message.
    std::string Dump() const;

private:
    void Read();
    void Take(const char* bytes, size_t n, Clock::time_point at);

    const support::TempDir& chat_;
    support::CallerSpec caller_;
    TrafficSignal& signal_;
    bool answers_;
    std::string title_, label_;

    support::Pty pty_;
    mutable std::mutex mutex_;  // guards everything below it
    CallerStream stream_;
    StartMarks marks_;
    bool titleSeen_ = false, roomSeen_ = false;
    bool queryOpen_ = false;
    size_t positionAt_ = 0;  // bytes of the position query seen since the open query
    Clock::time_point queryAt_;
    std::string text_;  // text outside escape sequences until the room is drawn
    std::string tail_;  // the last bytes received
    std::vector<Arrival> arrivals_[kMaxPeople + 1];

    std::atomic<bool> stop_{false};
    std::thread reader_;
    std::unique_ptr<support::ChatNode> node_;
};

}  // namespace bench
