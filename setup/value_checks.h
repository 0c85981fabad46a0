// What the door accepts for the settings doorcfg checks, in one place for
// the field editors (a value that fails is asked for again, with why) and
// for the look over the whole file before it is saved.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "setup/fields.h"

namespace setup {

enum class Check {
    Any,
    NotEmpty,
    Level,       // a security level: a number 0-32767 (the door keeps 16 bits)
    ComPort,     // 0 (the drop file's) or 1-4
    MaxTime,     // minutes 0-32767, 0: the drop file's time
    Rate,        // a locked rate 0-4000000, 0: the drop file's rate
    Foreground,  // a colour 0-15
    Background,  // a colour 0-7 (the door ignores the others)
    ChatDir,     // an absolute Linux path or a DOS drive path, ending in a separator
};

struct Checked {
    bool ok = false;
    std::string value;  // what is stored: a number in plain decimal, a directory with its separator
    std::string why;    // when refused: what is wanted ("a number from 0 to 15"), or "" to ask again silently
};

// The check of a line editor's result (trailing blanks and all).
Checked CheckValue(Check check, std::string_view typed);

// True for the checks of a number, whose editor replaces the value when typed over.
bool IsNumberCheck(Check check);

// Every value of the file the door would refuse or read otherwise than the
// sysop meant, one line each ("SYSSEC: no sysop security level").
std::vector<std::string> DoorProblems(const SetupFields& fields);

}  // namespace setup
