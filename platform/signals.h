// Hang-up and termination signals, turned into flags the door checks at
// its polling points, so that every way out runs the door's own clean-up.
#pragma once

namespace platform {

// Installs the handlers for SIGHUP, SIGTERM, SIGINT and SIGQUIT, and ignores SIGPIPE.
void SignalsInstall();

// A hang-up signal has arrived: the carrier is gone.
bool SignalHangUp();

// A termination signal has arrived: the run is to end.
bool SignalTerminate();

}  // namespace platform
