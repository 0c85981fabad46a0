#include "door/room/presence_cleanup.h"

#include "door/io/exit_cleanup.h"
#include "door/room/room_files.h"
#include "door/room/room_state.h"
#include "platform/dos_file.h"

namespace door {

namespace {
// How often the clean-up looks for the presence file before it says there is nothing to do.
constexpr int kCleanupFindAttempts = 11;
}  // namespace

bool RemovePresenceOnWayOut(const std::string& presenceFile) {
    bool found = false;
    for (int attempt = 0; attempt < kCleanupFindAttempts && !found; ++attempt)
        found = platform::DosFileReadable(presenceFile);
    if (found) platform::DosDeleteFile(presenceFile);
    return found;
}

void InstallPresenceCleanup() {
    SetCleanupStep([name = PresenceFile(Room.MyNodeText)] { return RemovePresenceOnWayOut(name); });
}

}  // namespace door
