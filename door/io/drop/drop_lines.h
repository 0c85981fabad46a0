// What the drop-file readers share: a text drop file as numbered lines, the
// decimal number rule of drop-file fields, and the drop-file error.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "door/io/exit_codes.h"

namespace door {

// A text drop file read whole; lines count from 1 and a line past the end
// of the file reads as empty.
struct DropLines {
    std::vector<std::string> lines;
    const std::string& Line(int n) const;
};

// Two bells, "ERROR: " + message, two bells, a 2-second wait on the local
// console, then the start-up refused with the exit code (a bad drop file,
// or a line the door cannot use).
[[noreturn]] void DropFileError(std::string_view message, int exitCode = kExitBadDropFile);

// Writes the opening line on the local console (none when empty), then reads
// DropDir + name; the drop-file error with errorMessage when it cannot be opened.
DropLines OpenDropLines(std::string_view opening, std::string_view name, std::string_view errorMessage);

// An optional sign and decimal digits, read as a 32-bit signed number;
// anything else (hexadecimal "$" numbers included) gives 0.
int32_t DecimalOr0(std::string_view text);

// Leading blanks removed.
std::string TrimLeft(std::string_view text);

// Drop-file fields are kept in the DoorState widths: the low bits of the number.
inline int16_t Low16(int32_t value) { return static_cast<int16_t>(value); }
inline uint8_t Low8(int32_t value) { return static_cast<uint8_t>(value); }

}  // namespace door
