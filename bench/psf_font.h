// A console font in the PC Screen Font format (version 1, as the Linux
// console's fonts under /usr/share/consolefonts are kept, gzipped or not):
// 8 pixels wide, one byte per glyph row, and a table from Unicode to glyph.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace bench {

struct PsfFont {
    int height = 0;             // rows per glyph; every glyph is 8 wide
    std::vector<uint8_t> rows;  // height bytes per glyph, top row first, high bit leftmost
    std::unordered_map<char32_t, int> glyphOf;
};

// The font, or nothing with the reason in error.
std::optional<PsfFont> LoadPsfFont(const std::string& path, std::string& error);

// The rows of the glyph for the character: the font's "?" when it has none.
const uint8_t* GlyphRows(const PsfFont& font, char32_t ch);

}  // namespace bench
