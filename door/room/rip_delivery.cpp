#include "door/room/rip_delivery.h"

namespace door {

void DeliverSound(std::string_view, bool) {
    // Sound delivery to RIPscrip terminals is not built yet; ANSI callers never get here.
}

}  // namespace door
