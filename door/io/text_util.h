// Small text helpers of the door I/O layer.
#pragma once

#include <string>
#include <string_view>

#include "platform/ascii.h"

namespace door {

std::string TrimRight(std::string_view text);          // trailing blanks removed
std::string PadTo(std::string_view text, int width);   // blanks added or characters cut
std::string CutTo(std::string_view text, size_t max);  // at most max bytes

// a-z to A-Z, the door's name for the one ASCII upper-case rule.
inline std::string UpperCase(std::string_view text) { return platform::AsciiUpper(text); }

}  // namespace door
