// The drop files the door reads: the reader of each BBSTYPE code (the names
// and codes are format/bbs_types.h, shared with doorcfg), and the
// dispatcher that reads the file of BbsType into Door.
#pragma once

#include <cstdint>
#include <span>

namespace door {

struct DropReader {
    uint8_t code;  // BbsType
    void (*read)();
};

// One reader for every code of format::BbsTypes().
std::span<const DropReader> DropReaders();

// The start value the readers build on: no rate (a reader that reads none
// leaves it so).
void ResetDropFile();

// Reads the drop file for BbsType from DropDir into Door, then puts in order
// the fields every reader leaves (names, node, terminal, time cap).
void ReadDropFile();

}  // namespace door
