#include "door/io/exit_cleanup.h"

#include "door/io/door_state.h"
#include "door/io/end_program.h"
#include "door/io/exit_codes.h"
#include "door/io/local_output.h"
#include "platform/dos_file.h"
#include "platform/signals.h"

namespace door {

std::string CleanupPresenceFile;

namespace {
bool ending = false;
// How often the clean-up looks for the presence file before it says there is nothing to do.
constexpr int kCleanupFindAttempts = 11;
}  // namespace

void CarrierLost() {
    if (!ending) {
        ending = true;
        LocalNewLine();
        LocalMessageLine("Carrier Dropped, returning to BBS.");
        ExitCleanup(CleanupPresenceFile, true);
    }
    EndProgram(kExitNormal);
}

void ExitCleanup(const std::string& presenceFile, bool end) {
    ending = true;
    LocalMessageLine("CLEANING UP...  CLEANING PORT :" + std::to_string(Door.ComPort));
    bool found = false;
    for (int attempt = 0; attempt < kCleanupFindAttempts && !found && !presenceFile.empty(); ++attempt)
        found = platform::DosFileReadable(presenceFile);
    if (!found)
        LocalMessageLine("NOTHING to DO!");
    else
        platform::DosDeleteFile(presenceFile);
    if (end) EndProgram(kExitNormal);
}

void ExitCleanupReset() { ending = false; }

void ServiceSignals() {
    if (ending) return;
    if (platform::SignalTerminate() || (platform::SignalHangUp() && Door.LocalMode))
        ExitCleanup(CleanupPresenceFile, true);
}

}  // namespace door
