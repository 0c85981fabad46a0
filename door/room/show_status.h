// The room's status message in brackets on row 24.
#pragma once

#include <string_view>

namespace door {

void ShowStatus(std::string_view text);

// A message for the sysop alone: on row 24 of the local console, cut to
// the row (the caller's screen is left as it is), and echoed whole where
// console messages go when there is no sysop's terminal.
void LocalNotice(std::string_view text);

}  // namespace door
