// One line of the control file's first pass: the general settings into Door.
#pragma once

#include <string_view>

namespace door {

// The longest keyword, word or rest the first pass keeps of a line.
constexpr size_t kFirstPassWordMax = 80;

// Applies one line: skips comments and blank lines, ignores unknown
// keywords, sets the field of a known one. False when the line is a
// BBSTYPE or STATUS line with an invalid value (nothing is set then).
bool ApplyFirstPassLine(std::string_view line);

}  // namespace door
