#include "platform/clock.h"

#include <cerrno>
#include <ctime>

namespace platform {

namespace {
std::function<ClockTime()> clockSource;
std::function<void(int)> delayFunction;
}  // namespace

void SetClockSource(std::function<ClockTime()> source) { clockSource = std::move(source); }
void SetDelayFunction(std::function<void(int)> delay) { delayFunction = std::move(delay); }

ClockTime ClockNow() {
    if (clockSource) return clockSource();
    time_t now = ::time(nullptr);
    struct tm t;
    ::localtime_r(&now, &t);
    return ClockTime{t.tm_hour, t.tm_min, t.tm_sec};
}

int64_t MonotonicMs() {
    struct timespec ts;
    ::clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

int64_t MonotonicUs() {
    struct timespec ts;
    ::clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
}

void DelayMs(int ms) {
    if (delayFunction) {
        delayFunction(ms);
        return;
    }
    if (ms <= 0) return;
    struct timespec req {
        ms / 1000, static_cast<long>(ms % 1000) * 1000000L
    };
    while (::nanosleep(&req, &req) != 0 && errno == EINTR) {
    }
}

}  // namespace platform
