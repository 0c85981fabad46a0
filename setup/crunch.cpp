#include "setup/crunch.h"

namespace setup {

void ExpandCrunched(std::span<const uint8_t> image, int col, int row,
                    std::span<uint8_t, platform::kScreenBytes> screen) {
    if (col < 1 || col > platform::kScreenCols || row < 1 || row > platform::kScreenRows) return;
    constexpr size_t kRowBytes = platform::kScreenCols * 2;
    size_t lineStart = (static_cast<size_t>(row - 1) * platform::kScreenCols + (col - 1)) * 2;
    size_t at = lineStart;
    uint8_t attr = 0x07;
    auto put = [&](uint8_t ch) {
        if (at >= screen.size()) return false;
        screen[at] = ch;
        screen[at + 1] = attr;
        at += 2;
        return true;
    };
    for (size_t i = 0; i < image.size(); ++i) {
        uint8_t code = image[i];
        if (code <= 15) {
            attr = static_cast<uint8_t>((attr & 0xF0) | code);
        } else if (code <= 23) {
            attr = static_cast<uint8_t>((attr & 0x8F) | ((code - 16) << 4));
        } else if (code == 24) {
            lineStart += kRowBytes;
            at = lineStart;
            if (at >= screen.size()) return;
        } else if (code == 25) {
            if (i + 1 >= image.size()) return;
            for (int n = image[++i]; n >= 0; --n)
                if (!put(' ')) return;
        } else if (code == 26) {
            if (i + 2 >= image.size()) return;
            int n = image[++i];
            uint8_t ch = image[++i];
            for (; n >= 0; --n)
                if (!put(ch)) return;
        } else if (code == 27) {
            attr ^= 0x80;
        } else if (code >= 32) {
            if (!put(code)) return;
        }
    }
}

}  // namespace setup
