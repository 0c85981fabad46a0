// The number rule of the control file and the drop files: an optional sign
// and decimal digits, or "$" and hexadecimal digits, as a 32-bit signed
// integer.
#pragma once

#include <cstdint>
#include <string_view>

namespace format {

// The number rule: optional sign and decimal digits, or "$" and hex digits,
// as a 32-bit signed integer. ok is false for anything else (value 0):
// empty, another character anywhere (a blank too), outside the range.
struct NumberValue {
    int32_t value = 0;
    bool ok = false;
};
NumberValue ReadNumber(std::string_view word);
inline int32_t NumberOr0(std::string_view word) { return ReadNumber(word).value; }

}  // namespace format
