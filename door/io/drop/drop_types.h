// The drop files the door reads: one table of the BBSTYPE names, their
// codes and the reader of each, and the dispatcher that reads the file of
// BbsType into Door.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace door {

struct DropType {
    std::string_view name;  // as BBSTYPE names it, upper case
    uint8_t code;           // BbsType
    void (*read)();
};

// Every type, in the order the control file's documentation lists them.
// Several names may share a code (WC30 and DOORSYS); code 2 is not used.
std::span<const DropType> DropTypes();

// The code of an upper-case type name; 0 for an unknown name.
uint8_t DropTypeCode(std::string_view upperName);

// Reads the drop file for BbsType from DropDir into Door, then puts in order
// the fields every reader leaves (names, node, terminal, time cap).
void ReadDropFile();

}  // namespace door
