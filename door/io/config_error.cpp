#include "door/io/config_error.h"

#include <string>

#include "door/io/local_output.h"
#include "platform/clock.h"

namespace door {

// The bells and the pause make the sysop look before the door ends; the
// caller never sees configuration trouble.
void ConfigError(std::string_view message) {
    LocalWrite("\a\a");
    LocalMessageLine("ERROR: " + std::string(message));
    LocalWrite("\a\a");
    platform::DelayMs(2000);
}

}  // namespace door
