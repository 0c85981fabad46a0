// The drop-file types the setup utility offers, in the order of its grid:
// the number the sysop types, the name written after BBSTYPE, and where
// the entry stands on the grid (with its click region).
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace setup {

struct BbsType {
    int number;              // 1-12, typed or clicked in the grid
    const char* name;        // as written in the control file
    int col, row;            // where "[n] NAME" is drawn
    int clickFrom, clickTo;  // columns of the click region on that row
};

std::span<const BbsType> BbsTypes();

// The listed type a field names (case and trailing blanks aside), or nullptr.
const BbsType* ListedType(std::string_view field);

// What the menu shows for the type field: a listed name, or "UNKNOWN".
std::string ShownTypeName(std::string_view field);

// What the control file gets after BBSTYPE: a listed name; a name the door
// also accepts though the grid does not offer it (WC30, LOCAL), kept as
// read; otherwise "UNKNOWN".
std::string WrittenTypeName(std::string_view field);

// The grid cell at a screen cell, or 0.
int GridNumberAt(int col, int row);

}  // namespace setup
