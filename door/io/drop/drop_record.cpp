#include "door/io/drop/drop_record.h"

#include "door/io/door_state.h"
#include "door/io/drop/drop_lines.h"
#include "platform/dos_file.h"

namespace door {

std::string DropRecord::Text(size_t offset, size_t size) const {
    if (offset >= bytes.size()) return std::string();
    return bytes.substr(offset, size);
}

uint8_t DropRecord::Byte(size_t offset) const {
    return offset < bytes.size() ? static_cast<uint8_t>(bytes[offset]) : 0;
}

int16_t DropRecord::Int16(size_t offset) const {
    return static_cast<int16_t>(Byte(offset) | (Byte(offset + 1) << 8));
}

DropRecord OpenDropRecord(std::string_view name, std::string_view errorMessage) {
    auto bytes = platform::DosReadFile(Door.DropDir + std::string(name), kDropRecordSize);
    if (!bytes) DropFileError(errorMessage);
    return DropRecord{std::move(*bytes)};
}

}  // namespace door
