// Output to the local console only: nothing when the local screen is off
// (the cursor still moves), through the local ANSI interpreter while
// LocalAnsi is set, or directly at the local cursor. The caller's output
// (output.h) draws its local half through the same rules.
#pragma once

#include <string_view>

namespace door {

// Text at the local cursor as the routing rules draw it.
void LocalWrite(std::string_view text);
void LocalNewLine();
// A message on the local console only, ended by a new line (also echoed
// as plain text when there is no sysop terminal).
void LocalMessageLine(std::string_view text);

// Local colours: recorded in LocalFore/LocalBack, applied when LocalColour is set.
void LocalSetForeground(int colour);
void LocalSetBackground(int colour);

}  // namespace door
