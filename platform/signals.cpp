#include "platform/signals.h"

#include <csignal>
#include <initializer_list>

namespace platform {

namespace {
volatile std::sig_atomic_t hangUp = 0;
volatile std::sig_atomic_t terminate = 0;

extern "C" void OnSignal(int sig) {
    if (sig == SIGHUP)
        hangUp = 1;
    else
        terminate = 1;
}
}  // namespace

void SignalsInstall() {
    struct sigaction sa {};
    sa.sa_handler = OnSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = 0;  // no SA_RESTART: a wait is interrupted and the door notices at once
    for (int sig : {SIGHUP, SIGTERM, SIGINT, SIGQUIT}) ::sigaction(sig, &sa, nullptr);
    struct sigaction ign {};
    ign.sa_handler = SIG_IGN;
    sigemptyset(&ign.sa_mask);
    ::sigaction(SIGPIPE, &ign, nullptr);
}

bool SignalHangUp() { return hangUp != 0; }
bool SignalTerminate() { return terminate != 0; }

}  // namespace platform
