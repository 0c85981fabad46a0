#include "setup/type_grid.h"

#include "format/bbs_types.h"
#include "format/text.h"

namespace setup {

namespace {

// Four columns of three entries, on rows 8, 10 and 12, and the type most
// BBS programs write today on row 7 above them, with a line saying what it is.
// In the order of their numbers.
constexpr GridType kGrid[] = {
    {1, "DOORSYS", 5, 8, 4, 15, nullptr},
    {2, "RBBS", 5, 10, 4, 15, nullptr},
    {3, "QUICK", 5, 12, 4, 15, nullptr},
    {4, "PCB12", 19, 8, 20, 31, nullptr},
    {5, "PCB14", 19, 10, 20, 31, nullptr},
    {6, "PCB15", 19, 12, 20, 31, nullptr},
    {7, "PHOENIX", 36, 8, 37, 49, nullptr},
    {8, "SPITFIRE", 36, 10, 37, 49, nullptr},
    {9, "CALLINFO", 36, 12, 37, 49, nullptr},
    {10, "WWIV", 53, 8, 54, 65, nullptr},
    {11, "2AM", 53, 10, 54, 65, nullptr},
    {12, "TRIBBS", 53, 12, 54, 65, nullptr},
    {13, "DOOR32", 5, 7, 4, 15, "DOOR32.SYS: the BBS hands over the line"},
};

}  // namespace

std::span<const GridType> GridTypes() { return kGrid; }

const GridType* ListedType(std::string_view field) {
    std::string name = format::UpperCase(format::TrimRight(field));
    for (const GridType& t : kGrid)
        if (name == t.name) return &t;
    return nullptr;
}

std::string ShownTypeName(std::string_view field) {
    const GridType* t = ListedType(field);
    return t ? t->name : "UNKNOWN";
}

std::string WrittenTypeName(std::string_view field) {
    const std::string value = format::TrimRight(field);
    if (const format::BbsType* t = format::FindBbsType(value)) return std::string(t->name);
    return value.empty() ? "UNKNOWN" : value;
}

int GridNumberAt(int col, int row) {
    for (const GridType& t : kGrid)
        if (row == t.row && col >= t.clickFrom && col <= t.clickTo) return t.number;
    return 0;
}

}  // namespace setup
