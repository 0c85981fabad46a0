// The report of a configuration or drop-file error: on the local console
// only, never to the caller.
#pragma once

#include <string_view>

namespace door {

// Two bells, "ERROR: " + message, two bells, a 2-second wait. The caller
// ends the run afterwards.
void ConfigError(std::string_view message);

}  // namespace door
