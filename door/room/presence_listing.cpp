#include "door/room/presence_listing.h"

#include <cstdint>

#include "door/room/room_clocks.h"
#include "door/room/room_file_io.h"
#include "door/room/room_files.h"
#include "platform/clock.h"
#include "platform/event_wait.h"

namespace door {

namespace {

std::vector<std::string> listing;
bool listingStale = true;
int64_t listedMs = 0;

}  // namespace

const std::vector<std::string>& PresenceListing() {
    const int64_t now = platform::MonotonicMs();
    if (platform::EventTakeChange(kPresenceListChange)) listingStale = true;
    if (listingStale || platform::EventDirectoryPolled() || ClockDue(listedMs, kPresenceListMs, now)) {
        listing = RoomFileList(PresencePattern());
        listedMs = now;
        listingStale = false;
    }
    return listing;
}

void PresenceListingStale() { listingStale = true; }

}  // namespace door
