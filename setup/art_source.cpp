#include "setup/art_source.h"

#include <algorithm>
#include <map>
#include <sstream>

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

}  // namespace

std::optional<ArtImage> ParseArt(std::string_view text, std::string& error) {
    std::vector<std::string> lines = Lines(text);
    ArtImage art;
    std::map<char, uint8_t> palette;
    size_t i = 0;
    for (; i < lines.size(); ++i) {
        std::istringstream words(lines[i]);
        std::string word;
        if (!(words >> word) || word[0] == '#') continue;
        if (word == "name") {
            words >> art.name;
        } else if (word == "size") {
            words >> art.width >> art.height;
            if (!words || art.width < 1 || art.width > 80 || art.height < 1 || art.height > 25) {
                error = At(i) + "size must be 1-80 by 1-25";
                return std::nullopt;
            }
        } else if (word == "colour") {
            std::string key;
            int fore = -1, back = -1;
            words >> key >> fore >> back;
            if (!words || key.size() != 1 || fore < 0 || fore > 31 || back < 0 || back > 7) {
                error = At(i) + "colour wants a letter, a foreground 0-31 and a background 0-7";
                return std::nullopt;
            }
            palette[key[0]] = static_cast<uint8_t>((fore & 15) | (back << 4) | (fore >= 16 ? 0x80 : 0));
        } else if (word == "chars") {
            ++i;
            break;
        } else {
            error = At(i) + "unknown word " + word;
            return std::nullopt;
        }
    }
    if (art.name.empty() || art.width == 0) {
        error = "name and size must come before chars";
        return std::nullopt;
    }
    const size_t cells = static_cast<size_t>(art.width) * static_cast<size_t>(art.height);
    art.chars.assign(cells, ' ');
    art.attrs.assign(cells, 0x07);
    for (int r = 0; r < art.height; ++r, ++i) {
        if (i >= lines.size()) {
            error = "the file ends inside the chars block";
            return std::nullopt;
        }
        std::optional<std::u32string> cps = CodePoints(lines[i]);
        if (!cps) {
            error = At(i) + "not UTF-8";
            return std::nullopt;
        }
        if (cps->size() > static_cast<size_t>(art.width)) {
            error = At(i) + "wider than the image";
            return std::nullopt;
        }
        for (size_t c = 0; c < cps->size(); ++c) {
            int byte = (*cps)[c] == U' ' ? ' ' : platform::UnicodeToCp437((*cps)[c]);
            if (byte < 0) {
                error = At(i) + "a character that code page 437 lacks";
                return std::nullopt;
            }
            art.chars[static_cast<size_t>(r * art.width) + c] = static_cast<uint8_t>(byte);
        }
    }
    if (i >= lines.size() || lines[i] != "colours") {
        error = At(i) + "colours must follow the chars block";
        return std::nullopt;
    }
    ++i;
    std::string previous;
    for (int r = 0; r < art.height; ++r, ++i) {
        std::string keys = i < lines.size() && !lines[i].empty() ? lines[i] : previous;
        if (keys.empty()) {
            error = At(i) + "no colours for the first row";
            return std::nullopt;
        }
        if (keys.size() > static_cast<size_t>(art.width)) {
            error = At(i) + "more colours than cells";
            return std::nullopt;
        }
        for (int c = 0; c < art.width; ++c) {
            char key = keys[std::min(static_cast<size_t>(c), keys.size() - 1)];
            auto found = palette.find(key);
            if (found == palette.end()) {
                error = At(i) + "colour letter " + std::string(1, key) + " is not in the palette";
                return std::nullopt;
            }
            art.attrs[static_cast<size_t>(r * art.width + c)] = found->second;
        }
        previous = keys;
    }
    return art;
}

}  // namespace setup
