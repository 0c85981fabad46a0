#include "door/io/utf8_codec.h"

#include <array>

#include "platform/cp437.h"

namespace door {

namespace {

constexpr char kNoCode = '?';

// The UTF-8 of every byte, made once.
const std::array<std::string, 256>& CallerGlyphs() {
    static const std::array<std::string, 256> glyphs = [] {
        std::array<std::string, 256> g;
        for (int b = 0; b < 256; ++b) {
            const auto byte = static_cast<uint8_t>(b);
            g[b] = IsTerminalControl(byte) ? std::string(1, static_cast<char>(byte))
                                           : platform::Utf8(platform::Cp437ToUnicode(byte));
        }
        return g;
    }();
    return glyphs;
}

// A whole character: only the high half of the code page stands for one;
// a glyph of a control byte or of DEL would act as that key.
char KeyFor(char32_t code) {
    int byte = platform::UnicodeToCp437(code);
    return byte >= 128 ? static_cast<char>(byte) : kNoCode;
}

void Start(Utf8KeyDecoder& d, int need, uint8_t bits, uint8_t low, uint8_t high) {
    d.need = need;
    d.code = bits;
    d.low = low;
    d.high = high;
}

}  // namespace

bool IsTerminalControl(uint8_t byte) {
    switch (byte) {
    case 0:
    case 7:
    case 8:
    case 9:
    case 10:
    case 12:
    case 13:
    case 27: return true;
    default: return false;
    }
}

std::string Cp437ToCallerUtf8(std::string_view text) {
    const auto& glyphs = CallerGlyphs();
    std::string out;
    out.reserve(text.size() + text.size() / 2);
    for (char c : text) out += glyphs[static_cast<uint8_t>(c)];
    return out;
}

void Utf8DecodeByte(Utf8KeyDecoder& d, uint8_t byte, std::string& keys) {
    if (d.need > 0) {
        if (byte >= d.low && byte <= d.high) {
            d.code = (d.code << 6) | (byte & 0x3F);
            d.low = 0x80;
            d.high = 0xBF;
            if (--d.need == 0) keys += KeyFor(d.code);
            return;
        }
        // Cut off: what came so far is one unknown character, and the byte
        // starts afresh.
        keys += kNoCode;
        d = Utf8KeyDecoder{};
    }
    // The ranges of well-formed UTF-8: no overlong forms, no surrogates,
    // nothing above U+10FFFF.
    if (byte < 0x80)
        keys += static_cast<char>(byte);
    else if (byte >= 0xC2 && byte <= 0xDF)
        Start(d, 1, byte & 0x1F, 0x80, 0xBF);
    else if (byte == 0xE0)
        Start(d, 2, byte & 0x0F, 0xA0, 0xBF);
    else if (byte == 0xED)
        Start(d, 2, byte & 0x0F, 0x80, 0x9F);
    else if (byte >= 0xE1 && byte <= 0xEF)
        Start(d, 2, byte & 0x0F, 0x80, 0xBF);
    else if (byte == 0xF0)
        Start(d, 3, byte & 0x07, 0x90, 0xBF);
    else if (byte >= 0xF1 && byte <= 0xF3)
        Start(d, 3, byte & 0x07, 0x80, 0xBF);
    else if (byte == 0xF4)
        Start(d, 3, byte & 0x07, 0x80, 0x8F);
    else
        keys += kNoCode;  // a lone continuation byte, C0, C1, F5-FF
}

}  // namespace door
