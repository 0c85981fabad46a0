#include "setup/bbs_types.h"

#include "setup/fields.h"

namespace setup {

namespace {

// Four columns of three entries, on rows 8, 10 and 12.
constexpr BbsType kTypes[] = {
    {1, "DOORSYS", 5, 8, 4, 15},   {2, "RBBS", 5, 10, 4, 15},       {3, "QUICK", 5, 12, 4, 15},
    {4, "PCB12", 19, 8, 20, 31},   {5, "PCB14", 19, 10, 20, 31},    {6, "PCB15", 19, 12, 20, 31},
    {7, "PHOENIX", 36, 8, 37, 49}, {8, "SPITFIRE", 36, 10, 37, 49}, {9, "CALLINFO", 36, 12, 37, 49},
    {10, "WWIV", 53, 8, 54, 65},   {11, "2AM", 53, 10, 54, 65},     {12, "TRIBBS", 53, 12, 54, 65},
};

// Names the door reads that the grid leaves out: kept when a file has them.
constexpr const char* kAlsoAccepted[] = {"WC30", "LOCAL"};

}  // namespace

std::span<const BbsType> BbsTypes() { return kTypes; }

const BbsType* ListedType(std::string_view field) {
    std::string name = UpperAscii(TrimRight(field));
    for (const BbsType& t : kTypes)
        if (name == t.name) return &t;
    return nullptr;
}

std::string ShownTypeName(std::string_view field) {
    const BbsType* t = ListedType(field);
    return t ? t->name : "UNKNOWN";
}

std::string WrittenTypeName(std::string_view field) {
    if (const BbsType* t = ListedType(field)) return t->name;
    std::string name = UpperAscii(TrimRight(field));
    for (const char* also : kAlsoAccepted)
        if (name == also) return name;
    return "UNKNOWN";
}

int GridNumberAt(int col, int row) {
    for (const BbsType& t : kTypes)
        if (row == t.row && col >= t.clickFrom && col <= t.clickTo) return t.number;
    return 0;
}

}  // namespace setup
