// The presence files as last listed. The chat directory is listed again
// only when a change event named a presence file, a ghost was removed, the
// directory is polled (no change events), or kPresenceSafeguardMs went by:
// files that are no room files cost no listing.
#pragma once

#include <string>
#include <vector>

namespace door {

const std::vector<std::string>& PresenceListing();
void PresenceListingStale();

}  // namespace door
