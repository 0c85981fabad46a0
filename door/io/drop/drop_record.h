// The first 128-byte record of a binary drop file (the PCBoard files).
// The record ends where the file ends: a text field past the end is cut
// there (empty when it starts past it), and a byte past the end reads as 0,
// so a short file gives empty names and zero numbers instead of whatever
// memory held.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace door {

struct DropRecord {
    std::string bytes;  // at most 128

    // The bytes of the field that the file holds.
    std::string Text(size_t offset, size_t size) const;
    uint8_t Byte(size_t offset) const;
    // Little-endian 16-bit signed number.
    int16_t Int16(size_t offset) const;
};

constexpr size_t kDropRecordSize = 128;

// Reads the first record of DropDir + name; the drop-file error with
// errorMessage when the file cannot be opened.
DropRecord OpenDropRecord(std::string_view name, std::string_view errorMessage);

}  // namespace door
