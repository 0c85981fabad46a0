// The drop-file types doorcfg offers, in the order of its grid: the number
// the sysop types, the type (format/bbs_types.h, the door's own table), and
// where the entry stands on the grid (with its click region).
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace setup {

struct GridType {
    int number;              // typed or clicked in the grid
    const char* name;        // a name of format::BbsTypes(), as written in the control file
    int col, row;            // where "[n] NAME" is drawn
    int clickFrom, clickTo;  // columns of the click region on that row
    const char* help;        // a line beside the entry, or nullptr
};

std::span<const GridType> GridTypes();

// The grid's entry a field names (case and trailing blanks aside), or nullptr.
const GridType* ListedType(std::string_view field);

// What the menu shows for the type field: a listed name, or "UNKNOWN".
std::string ShownTypeName(std::string_view field);

// What the control file gets after BBSTYPE: a listed name; any other name
// of the door's type table (WC30, LOCAL, DOOR32) in upper case; any other
// text exactly as read, so a save never changes what the sysop wrote;
// "UNKNOWN" when no type was given at all.
std::string WrittenTypeName(std::string_view field);

// The grid cell at a screen cell, or 0.
int GridNumberAt(int col, int row);

}  // namespace setup
