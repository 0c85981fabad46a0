#include "setup/art_source.h"

#include <algorithm>
#include <map>
#include <sstream>
#include <utility>

#include "platform/cp437.h"

namespace setup {

namespace {

// Splits UTF-8 into code points; nothing when it is not UTF-8.
std::optional<std::u32string> CodePoints(std::string_view s) {
    std::u32string out;
    for (size_t i = 0; i < s.size();) {
        uint8_t b = static_cast<uint8_t>(s[i]);
        int extra = b < 0x80             ? 0
                    : (b & 0xE0) == 0xC0 ? 1
                    : (b & 0xF0) == 0xE0 ? 2
                    : (b & 0xF8) == 0xF0 ? 3
                                         : -1;
        if (extra < 0 || i + static_cast<size_t>(extra) >= s.size()) return std::nullopt;
        char32_t cp = extra == 0 ? b : b & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            uint8_t c = static_cast<uint8_t>(s[i + k]);
            if ((c & 0xC0) != 0x80) return std::nullopt;
            cp = (cp << 6) | (c & 0x3F);
        }
        out += cp;
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

std::vector<std::string> Lines(std::string_view text) {
    std::vector<std::string> lines;
    std::string line;
    for (char c : text) {
        if (c == '\n') {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            lines.push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

std::string At(size_t index) { return "line " + std::to_string(index + 1) + ": "; }

using Palette = std::map<char, uint8_t>;

bool Fail(std::string& error, std::string why) {
    error = std::move(why);
    return false;
}

// "size": the width and height, within the screen.
bool ReadSize(std::istringstream& words, size_t i, ArtImage& art, std::string& error) {
    words >> art.width >> art.height;
    if (!words || art.width < 1 || art.width > 80 || art.height < 1 || art.height > 25)
        return Fail(error, At(i) + "size must be 1-80 by 1-25");
    return true;
}

// "colour": a palette letter and the PC attribute it stands for.
bool ReadPaletteEntry(std::istringstream& words, size_t i, Palette& palette, std::string& error) {
    std::string key;
    int fore = -1, back = -1;
    words >> key >> fore >> back;
    if (!words || key.size() != 1 || fore < 0 || fore > 31 || back < 0 || back > 7)
        return Fail(error, At(i) + "colour wants a letter, a foreground 0-31 and a background 0-7");
    palette[key[0]] = static_cast<uint8_t>((fore & 15) | (back << 4) | (fore >= 16 ? 0x80 : 0));
    return true;
}

// The lines before the chars block: the name, the size and the palette.
// Leaves i on the block's first line.
bool ReadHead(const std::vector<std::string>& lines, size_t& i, ArtImage& art, Palette& palette,
              std::string& error) {
    for (; i < lines.size(); ++i) {
        std::istringstream words(lines[i]);
        std::string word;
        if (!(words >> word) || word[0] == '#') continue;
        if (word == "chars") {
            ++i;
            break;
        }
        if (word == "name") {
            words >> art.name;
        } else if (word == "size") {
            if (!ReadSize(words, i, art, error)) return false;
        } else if (word == "colour") {
            if (!ReadPaletteEntry(words, i, palette, error)) return false;
        } else {
            return Fail(error, At(i) + "unknown word " + word);
        }
    }
    if (art.name.empty() || art.width == 0) return Fail(error, "name and size must come before chars");
    return true;
}

// One row of characters, padded with the blanks already there.
bool ReadCharRow(const std::string& line, size_t i, int r, ArtImage& art, std::string& error) {
    std::optional<std::u32string> cps = CodePoints(line);
    if (!cps) return Fail(error, At(i) + "not UTF-8");
    if (cps->size() > static_cast<size_t>(art.width)) return Fail(error, At(i) + "wider than the image");
    for (size_t c = 0; c < cps->size(); ++c) {
        int byte = (*cps)[c] == U' ' ? ' ' : platform::UnicodeToCp437((*cps)[c]);
        if (byte < 0) return Fail(error, At(i) + "a character that code page 437 lacks");
        art.chars[static_cast<size_t>(r * art.width) + c] = static_cast<uint8_t>(byte);
    }
    return true;
}

// The chars block, one line per row; the cells start as blanks in light grey.
bool ReadChars(const std::vector<std::string>& lines, size_t& i, ArtImage& art, std::string& error) {
    const size_t cells = static_cast<size_t>(art.width) * static_cast<size_t>(art.height);
    art.chars.assign(cells, ' ');
    art.attrs.assign(cells, 0x07);
    for (int r = 0; r < art.height; ++r, ++i) {
        if (i >= lines.size()) return Fail(error, "the file ends inside the chars block");
        if (!ReadCharRow(lines[i], i, r, art, error)) return false;
    }
    return true;
}

// The "colours" line that starts the colour map right after the characters.
bool ReadColoursMark(const std::vector<std::string>& lines, size_t& i, std::string& error) {
    if (i >= lines.size() || lines[i] != "colours")
        return Fail(error, At(i) + "colours must follow the chars block");
    ++i;
    return true;
}

// One row of palette letters; the last letter stands for the rest of the row.
bool ReadColourRow(const std::string& keys, size_t i, int r, const Palette& palette, ArtImage& art,
                   std::string& error) {
    if (keys.empty()) return Fail(error, At(i) + "no colours for the first row");
    if (keys.size() > static_cast<size_t>(art.width)) return Fail(error, At(i) + "more colours than cells");
    for (int c = 0; c < art.width; ++c) {
        char key = keys[std::min(static_cast<size_t>(c), keys.size() - 1)];
        auto found = palette.find(key);
        if (found == palette.end())
            return Fail(error, At(i) + "colour letter " + std::string(1, key) + " is not in the palette");
        art.attrs[static_cast<size_t>(r * art.width + c)] = found->second;
    }
    return true;
}

// The colour map: a missing or empty line repeats the row above.
bool ReadColours(const std::vector<std::string>& lines, size_t& i, const Palette& palette, ArtImage& art,
                 std::string& error) {
    std::string previous;
    for (int r = 0; r < art.height; ++r, ++i) {
        std::string keys = i < lines.size() && !lines[i].empty() ? lines[i] : previous;
        if (!ReadColourRow(keys, i, r, palette, art, error)) return false;
        previous = keys;
    }
    return true;
}

}  // namespace

std::optional<ArtImage> ParseArt(std::string_view text, std::string& error) {
    const std::vector<std::string> lines = Lines(text);
    ArtImage art;
    Palette palette;
    size_t i = 0;
    if (!ReadHead(lines, i, art, palette, error) || !ReadChars(lines, i, art, error) ||
        !ReadColoursMark(lines, i, error) || !ReadColours(lines, i, palette, art, error))
        return std::nullopt;
    return art;
}

}  // namespace setup
