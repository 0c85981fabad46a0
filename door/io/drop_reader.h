// What the drop-file readers share: a text drop file as numbered lines, the
// decimal number rule of drop-file fields, the drop-file error, and the
// readers themselves, one per drop-file family, for the dispatcher.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace door {

// A text drop file read whole; lines count from 1 and a line past the end
// of the file reads as empty.
struct DropLines {
    std::vector<std::string> lines;
    const std::string& Line(int n) const;
};

// Two bells, "ERROR: " + message, two bells, a 2-second wait on the local
// console, then the end of the program with exit code 0.
[[noreturn]] void DropFileError(std::string_view message);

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

void ReadDorinfo();                // codes 3 and 7
void ReadChainTxt();               // code 5
void ReadInfoBbs();                // code 8
void ReadCallinfoBbs();            // code 9
void ReadDoorSys();                // code 11
void ReadSfdoorsDat();             // code 12
void ReadJumperDat();              // code 13
void ReadTribbsSys();              // code 14
void ReadPcboard14(bool ripFlag);  // codes 6 (with the RIPscrip flag) and 10
void ReadPcboard12();              // code 4
void LocalLogon();                 // code 1

}  // namespace door
