#include "door/io/exit_cleanup.h"

#include <string>
#include <utility>

#include "door/io/door_state.h"
#include "door/io/end_program.h"
#include "door/io/exit_codes.h"
#include "door/io/local_output.h"
#include "platform/signals.h"

namespace door {

namespace {
bool ending = false;
std::function<bool()> cleanupStep;
}  // namespace

void SetCleanupStep(std::function<bool()> step) { cleanupStep = std::move(step); }

void CarrierLost() {
    if (!ending) {
        ending = true;
        LocalNewLine();
        LocalMessageLine("Carrier Dropped, returning to BBS.");
        ExitCleanup(true);
    }
    EndProgram(kExitNormal);
}

void ExitCleanup(bool end) {
    ending = true;
    LocalMessageLine("CLEANING UP...  CLEANING PORT :" + std::to_string(Door.ComPort));
    if (!cleanupStep || !cleanupStep()) LocalMessageLine("NOTHING to DO!");
    if (end) EndProgram(kExitNormal);
}

void ExitCleanupReset() { ending = false; }

void ServiceSignals() {
    if (ending) return;
    if (platform::SignalTerminate() || (platform::SignalHangUp() && Door.LocalMode)) ExitCleanup(true);
}

}  // namespace door
