// The two text rules every reader and writer of the BBS files applies:
// trailing blanks removed, and ASCII letters upper-cased (the PC character
// set's upper half has no case that DOS folds).
#pragma once

#include <string>
#include <string_view>

namespace format {

// The text without its trailing blanks (code 32 only).
std::string TrimRight(std::string_view text);

// a-z to A-Z, every other byte unchanged.
std::string UpperCase(std::string_view text);

}  // namespace format
