// The room's status message in brackets on row 24.
#pragma once

#include <string_view>

namespace door {

void ShowStatus(std::string_view text);

}  // namespace door
