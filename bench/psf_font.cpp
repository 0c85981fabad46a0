#include "bench/psf_font.h"

#include <zlib.h>

namespace bench {

namespace {

constexpr uint8_t kMagic0 = 0x36, kMagic1 = 0x04;
constexpr uint8_t kMode512 = 0x01, kModeHasTable = 0x02, kModeSequences = 0x04;
constexpr uint16_t kSequenceStart = 0xFFFE, kGlyphEnd = 0xFFFF;

// The whole file, through zlib so that a gzipped font reads as a plain one.
std::optional<std::string> ReadAll(const std::string& path) {
    gzFile file = gzopen(path.c_str(), "rb");
    if (file == nullptr) return std::nullopt;
    std::string data;
    char buf[4096];
    int n;
    while ((n = gzread(file, buf, sizeof buf)) > 0) data.append(buf, static_cast<size_t>(n));
    const bool ok = n == 0;
    gzclose(file);
    if (!ok) return std::nullopt;
    return data;
}

}  // namespace

std::optional<PsfFont> LoadPsfFont(const std::string& path, std::string& error) {
    std::optional<std::string> data = ReadAll(path);
    if (!data) {
        error = "cannot read " + path;
        return std::nullopt;
    }
    const auto* bytes = reinterpret_cast<const uint8_t*>(data->data());
    if (data->size() < 4 || bytes[0] != kMagic0 || bytes[1] != kMagic1) {
        error = path + " is not a PSF (version 1) font";
        return std::nullopt;
    }
    const uint8_t mode = bytes[2];
    PsfFont font;
    font.height = bytes[3];
    const size_t glyphs = mode & kMode512 ? 512 : 256;
    const size_t glyphBytes = glyphs * static_cast<size_t>(font.height);
    if (font.height == 0 || data->size() < 4 + glyphBytes) {
        error = path + " is cut short";
        return std::nullopt;
    }
    font.rows.assign(bytes + 4, bytes + 4 + glyphBytes);
    if (mode & (kModeHasTable | kModeSequences)) {
        // Each glyph's entry: the characters it shows, then sequences it
        // shows as a whole (not needed here), then the end mark.
        size_t glyph = 0;
        bool inSequence = false;
        for (size_t at = 4 + glyphBytes; at + 1 < data->size() && glyph < glyphs; at += 2) {
            const auto code = static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8);
            if (code == kGlyphEnd) {
                ++glyph;
                inSequence = false;
            } else if (code == kSequenceStart) {
                inSequence = true;
            } else if (!inSequence) {
                font.glyphOf.emplace(code, static_cast<int>(glyph));
            }
        }
    } else {
        // No table: the glyphs stand in code page order; ASCII at least is right.
        for (char32_t c = 0x20; c < 0x7F; ++c) font.glyphOf.emplace(c, static_cast<int>(c));
    }
    if (!font.glyphOf.contains(U'?')) {
        error = path + " has no glyph for ?";
        return std::nullopt;
    }
    return font;
}

const uint8_t* GlyphRows(const PsfFont& font, char32_t ch) {
    auto found = font.glyphOf.find(ch);
    if (found == font.glyphOf.end()) found = font.glyphOf.find(U'?');
    return font.rows.data() + static_cast<size_t>(found->second) * static_cast<size_t>(font.height);
}

}  // namespace bench
