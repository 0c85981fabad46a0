#include "door/room/retry.h"

#include "door/io/exit_cleanup.h"
#include "platform/signals.h"

namespace door {

namespace {

// No retry outlasts a signal: a termination or a hang-up ends the run from
// inside it, through the same clean-up as anywhere else.
void ServeSignals() {
    ServiceSignals();
    if (platform::SignalHangUp()) CarrierLost();
}

}  // namespace

bool Retry(int tries, const std::function<bool()>& attempt, const std::function<void()>& afterEach) {
    for (int n = 0; n < tries; ++n) {
        bool done = attempt();
        // A try that worked ends it at once: the keyboard is served by
        // the pass itself, and only a wait for a held file serves it here.
        if (!done && afterEach) afterEach();
        ServeSignals();
        if (done) return true;
    }
    return false;
}

}  // namespace door
