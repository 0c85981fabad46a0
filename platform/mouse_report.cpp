#include "platform/mouse_report.h"

namespace platform {

namespace {

// Reads a decimal number at `at`, moving past it; nothing when there is no digit.
std::optional<int> Number(std::string_view s, size_t& at) {
    size_t start = at;
    long value = 0;
    while (at < s.size() && s[at] >= '0' && s[at] <= '9') {
        if (value < 100000) value = value * 10 + (s[at] - '0');
        ++at;
    }
    if (at == start) return std::nullopt;
    return static_cast<int>(value);
}

MouseReport FromCode(int code, bool press, int col, int row) {
    MouseReport r;
    r.wheel = (code & 64) != 0;
    r.motion = (code & 32) != 0;
    r.button = code & 3;
    r.press = press;
    r.col = col < 1 ? 1 : col;
    r.row = row < 1 ? 1 : row;
    return r;
}

}  // namespace

std::optional<MouseReport> ParseSgrMouse(std::string_view seq) {
    if (seq.size() < 4 || seq.substr(0, 3) != "\x1b[<") return std::nullopt;
    char final = seq.back();
    if (final != 'M' && final != 'm') return std::nullopt;
    std::string_view body = seq.substr(3, seq.size() - 4);
    size_t at = 0;
    std::optional<int> b = Number(body, at);
    if (!b || at >= body.size() || body[at++] != ';') return std::nullopt;
    std::optional<int> x = Number(body, at);
    if (!x || at >= body.size() || body[at++] != ';') return std::nullopt;
    std::optional<int> y = Number(body, at);
    if (!y || at != body.size()) return std::nullopt;
    return FromCode(*b, final == 'M', *x, *y);
}

MouseReport NormalMouse(uint8_t b, uint8_t x, uint8_t y) {
    int code = b - 32;
    MouseReport r = FromCode(code < 0 ? 0 : code, true, x - 32, y - 32);
    // The normal form says "released" without saying which button.
    if (!r.wheel && (code & 3) == 3) {
        r.press = false;
        r.button = -1;
    }
    return r;
}

}  // namespace platform
