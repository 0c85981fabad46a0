// The names the control file is written in: the first-pass keywords with
// how each takes its value and what it sets, and the second-pass keywords
// with the column their value starts in (the drop-file type names of
// BBSTYPE are the shared type table's, format/bbs_types.h). The readers and the tests work from these
// tables alone.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "door/io/door_state.h"

namespace door {

// How a first-pass keyword takes its value from its line.
enum class KeyValueKind {
    None,    // the keyword alone does it
    Rest,    // LineRest, case kept
    Word,    // word 2, upper case
    Number,  // word 2 by the number rule
    Port,    // word 2 as hexadecimal digits without "$", word 3 by the number rule
};

// A value as taken from a line; which members count depends on the kind.
struct KeyValue {
    std::string text;    // Rest, Word
    int32_t number = 0;  // Number; Port: the address
    int32_t irq = 0;     // Port
};

struct FirstPassKeyword {
    std::string_view name;  // upper case
    KeyValueKind kind;
    std::string_view field;  // the DoorState field(s) it sets
    // Stores the value in Door; false when the value is an invalid parameter.
    bool (*set)(const KeyValue& value);
    // The field as text, and that text when no line sets the field.
    std::string (*shown)();
    std::string_view absent;
};

std::span<const FirstPassKeyword> FirstPassKeywords();
// The entry for an upper-case keyword, or nullptr.
const FirstPassKeyword* FindFirstPassKeyword(std::string_view upperName);

// Takes the value a kind asks for from word 2, word 3 and the rest of a line.
KeyValue TakeKeyValue(KeyValueKind kind, std::string_view word2, std::string_view word3,
                      std::string_view rest);

// Second pass: the values the chat room reads, as found on the last line
// that begins with each keyword (unset when none does).
struct SecondPassLines {
    bool sysSecSeen = false, extraSeen = false;
    std::string sysSec, extra, bulletin, bullAnsi, bullErip;
    std::string extraWritten;  // the EXTRA value in the case it was written in
};

struct SecondPassKeyword {
    std::string_view name;  // upper case
    size_t valueColumn;     // from 1: the value runs from here to the end of the line
    std::string SecondPassLines::*value;
    bool SecondPassLines::*seen;  // nullptr when nobody asks
};
std::span<const SecondPassKeyword> SecondPassKeywords();

}  // namespace door
