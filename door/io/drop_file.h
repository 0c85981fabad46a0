// The drop files BBS programs write to describe the caller, and the local
// logon that asks the sysop instead.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace door {

// Reads the drop file for BbsType from DropDir into Door (the dispatcher).
void ReadDropFile();

// The caller's full name split at blanks into first name and the rest without blanks.
void NameSplit(std::string_view fullName, std::string& first, std::string& last);

// The value of a single-precision number in the Microsoft Binary Format.
double MbfToDouble(const uint8_t bytes[4]);

}  // namespace door
