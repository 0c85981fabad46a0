// Fuzz target: the crunched screen-image decoder. The first two bytes
// choose where the image is drawn, the rest is the image. Promises: no
// crash, nothing written outside the 4000-byte screen (the screen is a
// heap block of exactly that size, so the address sanitizer sees any
// overrun), and nothing written before the image's top left cell.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>

#include "setup/crunch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    // Positions a little outside the screen too: they must draw nothing.
    const int col = data[0] % 82;
    const int row = data[1] % 27;
    std::unique_ptr<uint8_t[]> screen(new uint8_t[platform::kScreenBytes]);
    std::memset(screen.get(), 0xA5, platform::kScreenBytes);
    setup::ExpandCrunched(std::span<const uint8_t>(data + 2, size - 2), col, row,
                          std::span<uint8_t, platform::kScreenBytes>(screen.get(), platform::kScreenBytes));
    const bool onScreen =
        col >= 1 && col <= platform::kScreenCols && row >= 1 && row <= platform::kScreenRows;
    const size_t start = onScreen ? ((static_cast<size_t>(row) - 1) * platform::kScreenCols + (col - 1)) * 2
                                  : platform::kScreenBytes;
    for (size_t i = 0; i < start; ++i)
        if (screen[i] != 0xA5) __builtin_trap();
    return 0;
}
