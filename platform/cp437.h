// Code page 437, the PC character set, as Unicode.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// The Unicode code point the PC shows for a byte (control bytes as their glyphs).
char32_t Cp437ToUnicode(uint8_t byte);

// The byte whose glyph is the code point, or -1.
int UnicodeToCp437(char32_t cp);

// UTF-8 encoding of one code point.
std::string Utf8(char32_t cp);

// A code page 437 text as UTF-8, each byte by its glyph.
std::string Cp437ToUtf8(std::string_view text);

}  // namespace platform
