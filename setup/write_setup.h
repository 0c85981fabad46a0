// Writing the control file: the lines of the control-line table
// (control_lines.h) in its order, each with its condition, whatever the
// order of the file that was read.
#pragma once

#include <string>
#include <string_view>

#include "setup/fields.h"

namespace setup {

// A BBS name field without "BBS" becomes the name without trailing blanks
// followed by " BBS"; the door lists the board by that name.
void AddBbsWord(SetupFields& fields);

// True when a path field is worth an EXTRA or bulletin line: it names a
// DOS drive (holds ":") or is an absolute Linux path (starts with "/").
bool IsFullPath(std::string_view value);

// The file's bytes, every line ending in CR LF (AddBbsWord is applied to a copy).
std::string SetupFileText(const SetupFields& fields);

// Why a save failed: the path that could not be written and the system's reason.
struct SaveFailure {
    std::string path;
    std::string reason;
};

// AddBbsWord, then replaces the named file with the text, atomically; a
// symbolic link is written through to its target, which keeps its owner
// and mode. When it fails the old file stays as it was: false, and why.
bool WriteSetupFile(std::string_view name, SetupFields& fields, SaveFailure* why = nullptr);

}  // namespace setup
