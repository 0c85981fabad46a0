// The control file's number rule: an optional "+" or "-" and decimal
// digits, or "$" and hexadecimal digits, as a 32-bit signed integer.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace setup {

// The number, or nothing when the text breaks the rule (empty, another
// character anywhere, outside the 32-bit range). Trailing blanks count as
// other characters: callers remove them first.
std::optional<int32_t> NumberOf(std::string_view text);

// "A number" for the field editors: trailing blanks removed, then the rule.
bool IsNumberText(std::string_view text);

}  // namespace setup
