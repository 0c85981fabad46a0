// Reading an existing control file into the setup fields. Each line is
// matched against every row of the control-line table (control_lines.h),
// and several can act on one line (a BBSNAME line holding the word
// SYSOPLAST sets both).
#pragma once

#include <string_view>

#include "setup/fields.h"

namespace setup {

// Applies the rules to one line (at most 255 characters, no line end). The
// row of ControlLines() the line belongs to, or -1 when it holds no setting
// (it is then kept as it is). The comment forms the writer writes
// (";MONO", ";port1" ...) belong to their rows.
int ApplySetupLine(std::string_view line, SetupFields& fields);

// Clears every field (mono := "N", status on as the door's default) and
// reads the text of a whole file.
void ReadSetupText(std::string_view bytes, SetupFields& fields);

// Clears the fields and reads the named file; false ("not read") when it
// cannot be opened or read, and the utility then treats it as new.
bool ReadSetupFile(std::string_view name, SetupFields& fields);

}  // namespace setup
