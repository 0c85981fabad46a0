// The settings as the menu and the field editors know them: one row per
// menu item, with where its value is shown and clicked, how the value is
// shown, and the editor that changes it (prompt, colours, width, help
// window, the check a typed value must pass and how it is stored).
#pragma once

#include <array>
#include <span>

#include "setup/fields.h"
#include "setup/value_checks.h"

namespace setup {

// How the menu shows a field's value.
enum class Shown {
    Text,        // the value
    Mono,        // "YES [COLOR OFF]" / "NO [COLOR On]"
    TypeName,    // a listed type name or "UNKNOWN"
    ComPort,     // "FROM DROP FILE" when it sorts at or before "0"
    YesNo,       // "YES" / "NO"
    OnOff,       // "ON" / "OFF"
    Port,        // "DEFAULT" when empty or "0"
    MaxTime,     // "FROM DROP FILE" when empty or "0"
    StatusFore,  // "NOT SET!", or the value in that colour ("BLACK" for 0)
    StatusBack,  // "NOT SET!", or the value on that colour
};

enum class Editor {
    Line,        // EditLine, repeated until the check passes
    YesNo,       // AskYesNo, stored by its rule
    BbsGrid,     // ChooseBbsType
    LockedBaud,  // AskYesNo, then on Yes a line editor
};

// What a yes/no answer does to the settings.
enum class YesNoRule {
    Answer,   // "Y" or "N"
    Inverse,  // Yes gives "N", No "Y" (the mono question asks about colour)
    Fossil,   // the answer; both FOSSIL kinds on turns the extended one off
    XFossil,  // Yes: extended on and plain FOSSIL off; No: extended off
};

// Every member has a default, so a table row names only what its item uses.
struct LineStep {
    const char* title = nullptr;
    int fore = 0, back = 0;
    int width = 0;
    int help = 0;
    Check check = Check::Any;
    bool trim = false;  // stored without trailing blanks
};

struct AskStep {
    std::array<const char*, 3> prompt{};
    int help = 0;
    YesNoRule rule = YesNoRule::Answer;
};

struct Region {
    int fromCol = 0, toCol = 0, row = 0;
    bool Holds(int col, int r) const { return r == row && col >= fromCol && col <= toCol; }
};

struct MenuItem {
    int number = 0;
    Field field = Field::SysopFirst;
    int valueCol = 0, valueRow = 0;
    int valueLast = 0;  // the last column the value may use (the next label starts after it)
    Region click{};
    Shown shown = Shown::Text;
    Editor editor = Editor::Line;
    LineStep line{};  // Line, LockedBaud
    AskStep ask{};    // YesNo, LockedBaud
};

std::span<const MenuItem> MenuItems();
const MenuItem* FindMenuItem(int number);
const MenuItem* MenuItemAt(int col, int row);

// The question before the four port editors in the guided setup.
extern const AskStep kDefaultPortsQuestion;

}  // namespace setup
