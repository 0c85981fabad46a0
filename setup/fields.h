// The setup utility's settings: one text per control-file keyword, as the
// sysop sees and edits them, and the file's other lines, kept. Values typed in the line editor carry trailing
// blanks; everything that shows or writes a value takes them off first.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "format/text.h"

namespace setup {

enum class Field {
    SysopFirst,
    SysopLast,
    BbsName,
    PauseCode,
    Mono,  // "Y" or "N"
    BbsType,
    ComPort,
    Fossil,   // "Y" or "N"
    XFossil,  // "Y" or "N"
    LockBaud,
    Port1,
    Port2,
    Port3,
    Port4,
    MaxTime,
    Status,  // "Y" when the status line is on
    StatFore,
    StatBack,
    Color1,  // "Y" or "N"
    Bulletin,
    BullAnsi,
    BullErip,
    RamDrive,  // the EXTRA value
    SysSec,
    Count
};

constexpr size_t kFieldCount = static_cast<size_t>(Field::Count);

// Texts are at most this long, as DOS strings are.
constexpr size_t kMaxFieldText = 255;

// A line of the file that holds no setting doorcfg edits (a comment, a
// blank line, a keyword it does not know): written back as it was read,
// after the line it followed.
struct KeptLine {
    std::string text;
    int after;  // the row of ControlLines() it followed; -1: the start of the file
};

struct SetupFields {
    std::array<std::string, kFieldCount> text;
    std::vector<KeptLine> kept;  // in the order of the file

    std::string& operator[](Field f) { return text[static_cast<size_t>(f)]; }
    const std::string& operator[](Field f) const { return text[static_cast<size_t>(f)]; }
};

// Trailing blanks removed; ASCII letters upper-cased (the BBS files' rules).
using format::TrimRight;
using format::UpperCase;

// The field's text without trailing blanks.
inline std::string Value(const SetupFields& f, Field field) { return TrimRight(f[field]); }

// True when the field is exactly "Y" (trailing blanks aside).
inline bool IsYes(const SetupFields& f, Field field) { return Value(f, field) == "Y"; }

}  // namespace setup
