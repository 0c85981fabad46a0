// Cutting a control-file line into words.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "format/number_rule.h"

namespace door {

// Word n (1-3) upper-cased; words are separated by blanks only; empty when absent.
std::string LineWord(std::string_view line, int n);
// The line without leading blanks, first word and the blanks after it, and
// without trailing blanks; case kept.
std::string LineRest(std::string_view line);
// 0 for an empty line or a ";" in column 1 or 2; else the non-empty words among the first three.
int LineWordCount(std::string_view line);

}  // namespace door
