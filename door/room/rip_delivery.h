// Files a RIPscrip terminal lacks are sent to it before they are shown or
// played: icons, pictures and sounds.
#pragma once

#include <string_view>

namespace door {

// Delivers a sound file when the terminal lacks it, and plays it when asked.
void DeliverSound(std::string_view name, bool play);

}  // namespace door
