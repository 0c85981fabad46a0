/*
 * Checks the conversions between code page 437 bytes, Unicode code points and UTF-8 text. Fixed
 * pairs pin the byte-to-glyph direction, and a round trip over the bytes then holds the reverse
 * lookup to it. The tests share no state, so their order does not matter.
 */
#include "platform/cp437.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

struct GlyphCase {
    uint8_t byte;
    char32_t glyph;
};

TEST(Cp437, GlyphsOfTheDrawingAndControlBytes) {
    const GlyphCase cases[] = {
        {0xB3, U'│'}, {0xC4, U'─'}, {0xDA, U'┌'},      {0xBF, U'┐'}, {0xC0, U'└'}, {0xD9, U'┘'}, {0xCD, U'═'},
        {0xBA, U'║'}, {0xC9, U'╔'}, {0xBC, U'╝'},      {0xDB, U'█'}, {0xB0, U'░'}, {0xB1, U'▒'}, {0xB2, U'▓'},
        {0xDC, U'▄'}, {0xDF, U'▀'}, {0xE1, U'ß'},      {0xE6, U'µ'}, {0x80, U'Ç'}, {0x9E, U'₧'}, {0xFA, U'·'},
        {0xF9, U'∙'}, {0xFE, U'■'}, {0xFF, U'\u00A0'}, {0x00, U' '}, {0x01, U'☺'}, {0x02, U'☻'}, {0x07, U'•'},
        {0x0A, U'◙'}, {0x0D, U'♪'}, {0x1B, U'←'},      {0x1F, U'▼'}, {0x7F, U'⌂'},
    };
    for (const GlyphCase& c : cases) EXPECT_EQ(Cp437ToUnicode(c.byte), c.glyph) << "byte " << int(c.byte);
}

TEST(Cp437, AsciiIsItself) {
    // Stops before 0x7F, which is DEL in ASCII but has the glyph ⌂ here.
    for (int b = 0x20; b < 0x7F; ++b) {
        EXPECT_EQ(Cp437ToUnicode(static_cast<uint8_t>(b)), static_cast<char32_t>(b));
        EXPECT_EQ(UnicodeToCp437(static_cast<char32_t>(b)), b);
    }
}

// Every byte but 0 (a second blank) has a glyph of its own, so the way back is exact.
TEST(Cp437, EveryGlyphLeadsBackToItsByte) {
    // The counter is an int because a uint8_t would wrap from 255 to 0 and never end the loop.
    for (int b = 1; b < 256; ++b)
        EXPECT_EQ(UnicodeToCp437(Cp437ToUnicode(static_cast<uint8_t>(b))), b) << "byte " << b;
    EXPECT_EQ(UnicodeToCp437(U' '), 0x20);
}

TEST(Cp437, CodePointsWithoutAByte) {
    EXPECT_EQ(UnicodeToCp437(U'€'), -1);
    // Byte 0x01 gives ☺, so the control code point U+0001 itself has no byte.
    EXPECT_EQ(UnicodeToCp437(U'\u0001'), -1);
    EXPECT_EQ(UnicodeToCp437(U'\u00A9'), -1);
}

TEST(Cp437, Utf8OfEachLength) {
    EXPECT_EQ(Utf8(U'A'), "A");
    EXPECT_EQ(Utf8(U'ß'), "\xC3\x9F");
    EXPECT_EQ(Utf8(U'─'), "\xE2\x94\x80");
    EXPECT_EQ(Utf8(U'\U0001F600'), "\xF0\x9F\x98\x80");
    EXPECT_EQ(Utf8(static_cast<char32_t>(0xD800)), "\xEF\xBF\xBD");  // a lone surrogate is no character
}

TEST(Cp437, TextAsUtf8) {
    EXPECT_EQ(Cp437ToUtf8("\xDA\xC4\xBF Hi \x01"), "┌─┐ Hi ☺");
    // The explicit length carries the zero byte in; without it the view would end after "a".
    EXPECT_EQ(Cp437ToUtf8(std::string_view("a\0b", 3)), "a b");
    EXPECT_EQ(Cp437ToUtf8(""), "");
}

}  // namespace
}  // namespace platform
