// Cutting a control-file line into words, and the number rule.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace door {

// Word n (1-3) upper-cased; words are separated by blanks only; empty when absent.
std::string LineWord(std::string_view line, int n);
// The line without leading blanks, first word and the blanks after it, and
// without trailing blanks; case kept.
std::string LineRest(std::string_view line);
// 0 for an empty line or a ";" in column 1 or 2; else the non-empty words among the first three.
int LineWordCount(std::string_view line);

// The number rule: optional sign and decimal digits, or "$" and hex digits,
// as a 32-bit signed integer. ok is false for anything else (value 0).
struct NumberValue {
    int32_t value = 0;
    bool ok = false;
};
NumberValue ReadNumber(std::string_view word);
inline int32_t NumberOr0(std::string_view word) { return ReadNumber(word).value; }

}  // namespace door
