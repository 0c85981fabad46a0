// The drop-file types BBSTYPE names, and the code the door keeps for each
// (DoorState's BbsType). One table for the door's reader dispatch and for
// doorcfg's grid, so the two can never list different types.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace format {

struct BbsType {
    std::string_view name;  // as BBSTYPE names it, upper case
    uint8_t code;           // BbsType
};

// Every type, in the order the control file's documentation lists them.
// Several names may share a code (WC30 and DOORSYS); code 2 is not used.
std::span<const BbsType> BbsTypes();

// The type a name stands for, compared without regard to ASCII case; nullptr
// for a name no type has.
const BbsType* FindBbsType(std::string_view name);

// The code of a type name (any ASCII case); 0 for an unknown name.
uint8_t BbsTypeCode(std::string_view name);

}  // namespace format
