#include "bench/screen_picture.h"

#include <png.h>

#include <array>
#include <cstdint>
#include <vector>

namespace bench {

namespace {

struct Rgb {
    uint8_t r, g, b;
};

// The VGA text palette, by PC colour number.
constexpr std::array<Rgb, 16> kPalette{{{0x00, 0x00, 0x00},
                                        {0x00, 0x00, 0xAA},
                                        {0x00, 0xAA, 0x00},
                                        {0x00, 0xAA, 0xAA},
                                        {0xAA, 0x00, 0x00},
                                        {0xAA, 0x00, 0xAA},
                                        {0xAA, 0x55, 0x00},
                                        {0xAA, 0xAA, 0xAA},
                                        {0x55, 0x55, 0x55},
                                        {0x55, 0x55, 0xFF},
                                        {0x55, 0xFF, 0x55},
                                        {0x55, 0xFF, 0xFF},
                                        {0xFF, 0x55, 0x55},
                                        {0xFF, 0x55, 0xFF},
                                        {0xFF, 0xFF, 0x55},
                                        {0xFF, 0xFF, 0xFF}}};

constexpr int kGlyphWidth = 8;

// The first character of a cell's UTF-8 text; a blank for an empty cell.
char32_t FirstChar(const std::string& text) {
    if (text.empty()) return U' ';
    const auto c0 = static_cast<uint8_t>(text[0]);
    const int len = c0 < 0x80 ? 1 : c0 < 0xE0 ? 2 : c0 < 0xF0 ? 3 : 4;
    char32_t cp = len == 1 ? c0 : c0 & (0xFF >> (len + 1));
    for (int i = 1; i < len && i < static_cast<int>(text.size()); ++i)
        cp = (cp << 6) | (static_cast<uint8_t>(text[static_cast<size_t>(i)]) & 0x3F);
    return cp;
}

}  // namespace

bool WriteScreenPng(const support::VtermScreen& screen, const PsfFont& font, const std::string& path,
                    std::string& error) {
    const int width = screen.Cols() * kGlyphWidth, height = screen.Rows() * font.height;
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
    for (int row = 1; row <= screen.Rows(); ++row) {
        for (int col = 1; col <= screen.Cols(); ++col) {
            const support::ScreenCell cell = screen.Cell(col, row);
            // Colours outside the sixteen are drawn as the terminal's defaults.
            int fg = support::MeantForeground(cell), bg = cell.bg;
            if (fg < 0 || fg > 15) fg = 7;
            if (bg < 0 || bg > 15) bg = 0;
            if (cell.reverse) std::swap(fg, bg);
            const uint8_t* glyph = GlyphRows(font, FirstChar(cell.text));
            for (int y = 0; y < font.height; ++y) {
                for (int x = 0; x < kGlyphWidth; ++x) {
                    const bool on = glyph[y] & (0x80 >> x);
                    const Rgb& c = kPalette[static_cast<size_t>(on ? fg : bg)];
                    const size_t at = (static_cast<size_t>((row - 1) * font.height + y) * width +
                                       static_cast<size_t>((col - 1) * kGlyphWidth + x)) *
                                      3;
                    pixels[at] = c.r;
                    pixels[at + 1] = c.g;
                    pixels[at + 2] = c.b;
                }
            }
        }
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGB;
    if (!png_image_write_to_file(&image, path.c_str(), 0, pixels.data(), width * 3, nullptr)) {
        error = path + ": " + image.message;
        return false;
    }
    return true;
}

}  // namespace bench
