// The menu of settings: its screen, the values written over it, and the
// choice of an item by number or by mouse.
#pragma once

#include <string>

#include "setup/fields.h"
#include "setup/menu_items.h"

namespace setup {

// The menu screen image with the RAM drive at column 16 of row 15.
void DrawMenuScreen();

// Writes every current value at its place, in white on black (the status
// colours in their own colours).
void ShowSettings();

// What the menu shows for one item's value, and in which colours.
struct ShownValue {
    std::string text;
    int fore, back;
};
ShownValue ShowValue(const MenuItem& item, const SetupFields& fields);

// The sysop's choice: the typed text (an item clicked counts as its number
// typed), or empty after Esc or F3, which set the abort or the save flag.
std::string MenuSelect();

}  // namespace setup
