// Small text helpers of the door I/O layer.
#pragma once

#include <string>
#include <string_view>

#include "format/text.h"

namespace door {

// Trailing blanks removed, and a-z to A-Z: the rules the BBS files share.
using format::TrimRight;
using format::UpperCase;

std::string PadTo(std::string_view text, int width);   // blanks added or characters cut
std::string CutTo(std::string_view text, size_t max);  // at most max bytes

}  // namespace door
