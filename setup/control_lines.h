// The control file's lines as the setup utility knows them: one row per
// setting, in the order the lines are written, with how an existing file's
// line is recognised and read and how the line is written. The reader and
// the writer both go by this table.
#pragma once

#include <span>

#include "setup/fields.h"

namespace setup {

// How a line of an existing file is recognised (its first word upper-cased).
enum class Match {
    Contains,    // the keyword anywhere, on a line not starting with ";"
    StartsWith,  // the keyword at the start (so a word such as EXTRAS counts too)
};

// What a recognised line does to its field.
enum class Read {
    FromColumn,         // the line from `column` to its end
    FromColumnLessBbs,  // the same, then the first "BBS" in it deleted
    Yes,                // "Y"
    YesUnlessComment,   // "Y" when the line holds no ";"
};

// When and how the line is written ("value": the field without trailing blanks).
enum class Write {
    Always,         // written + value
    UnlessBlank,    // written + value, unless the value is empty
    Flag,           // written when the field is "Y", else the comment (if any)
    TypeName,       // written + the type name the door is to read
    AfterZero,      // written + value when the value sorts after "0" as text
    UnlessZero,     // written + value unless the value is "0"
    ZeroIsComment,  // the comment when the value is empty or "0", else written + value
    Colour,         // the comment when empty, written + value when a number, else nothing
    FullPath,       // written + value when it names a drive or an absolute path
};

struct ControlLine {
    Field field;
    const char* keyword;  // upper case, as an existing file's line is matched
    Match match;
    Read read;
    int column;           // for the FromColumn reads
    const char* written;  // the line's start as written
    const char* comment;  // the comment form, or nullptr for none
    Write write;
};

std::span<const ControlLine> ControlLines();

}  // namespace setup
