// The readable source of a screen image: a text file with the characters
// as they look (UTF-8, box-drawing characters as themselves) and a colour
// map beside them, one palette letter per cell.
//
//   # comments and blank lines are allowed outside the two blocks
//   name TitleScreen          the C++ name of the image (kTitleScreen)
//   size 80 25                width and height in cells
//   colour a 15 1             palette letter, foreground (16-31 blink), background
//   chars                     then exactly `height` lines of characters;
//                             short lines are padded with blanks
//   colours                   then up to `height` lines of palette letters; a
//                             short line repeats its last letter, a missing or
//                             empty line repeats the line above
//
// Every character must exist in code page 437.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace setup {

struct ArtImage {
    std::string name;
    int width = 0, height = 0;
    std::vector<uint8_t> chars;  // code page 437, row by row
    std::vector<uint8_t> attrs;  // PC attributes, row by row
};

// The image, or nothing with the reason (and line number) in `error`.
std::optional<ArtImage> ParseArt(std::string_view text, std::string& error);

}  // namespace setup
