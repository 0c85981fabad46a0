#include "format/bbs_types.h"

#include <array>

#include "format/text.h"

namespace format {

namespace {

// clang-format off
constexpr std::array<BbsType, 15> kTypes{{
    {"LOCAL",    1},
    {"QUICK",    3},
    {"PCB12",    4},
    {"WWIV",     5},
    {"PCB15",    6},
    {"RBBS",     7},
    {"PHOENIX",  8},
    {"CALLINFO", 9},
    {"PCB14",    10},
    {"WC30",     11},
    {"DOORSYS",  11},
    {"SPITFIRE", 12},
    {"2AM",      13},
    {"TRIBBS",   14},
    {"DOOR32",   15},
}};
// clang-format on

}  // namespace

std::span<const BbsType> BbsTypes() { return kTypes; }

const BbsType* FindBbsType(std::string_view name) {
    const std::string upper = UpperCase(name);
    for (const BbsType& t : kTypes)
        if (t.name == upper) return &t;
    return nullptr;
}

uint8_t BbsTypeCode(std::string_view name) {
    const BbsType* t = FindBbsType(name);
    return t ? t->code : 0;
}

}  // namespace format
