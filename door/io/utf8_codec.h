// Code page 437 to and from UTF-8 for a caller whose terminal speaks UTF-8.
// The door keeps thinking in code page 437 bytes (one byte, one column);
// only the caller's line carries UTF-8.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace door {

// The bytes a terminal acts on rather than shows: NUL, bell, backspace,
// tab, line feed, form feed, carriage return and escape.
bool IsTerminalControl(uint8_t byte);

// Code page 437 text as UTF-8: every byte by its glyph, the terminal
// controls as they are. Each byte becomes one whole sequence.
std::string Cp437ToCallerUtf8(std::string_view text);

// What a caller's UTF-8 keys read as, one byte at a time: a character with
// a code page 437 code from 128 up becomes that byte, ASCII stays, and
// anything else (a character without a code, one whose code is a control
// glyph, a malformed or cut-off sequence) becomes one "?".
struct Utf8KeyDecoder {
    char32_t code = 0;   // the character gathered so far
    int need = 0;        // continuation bytes still to come
    uint8_t low = 0x80;  // the range the next continuation byte must be in
    uint8_t high = 0xBF;
};

// Takes one byte from the caller and appends the keys it completes (none,
// one, or two when a cut-off sequence is followed by a byte of its own).
void Utf8DecodeByte(Utf8KeyDecoder& decoder, uint8_t byte, std::string& keys);

}  // namespace door
