// The setup utility's fixed screens as crunched screen images (crunch.h),
// generated at build time from the sources in setup/art/ by the crunch_art
// tool.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace setup {

struct ScreenImage {
    const uint8_t* data;
    size_t size;
    int width, height;  // in cells, as drawn

    std::span<const uint8_t> Codes() const { return {data, size}; }
};

extern const ScreenImage kTitleScreen;    // whole screen
extern const ScreenImage kMenuScreen;     // whole screen
extern const ScreenImage kUsageScreen;    // whole screen
extern const ScreenImage kClosingScreen;  // rows 1-23

// The help windows, by help number (help 24 shows help 10's text).
extern const ScreenImage kHelp01, kHelp02, kHelp03, kHelp06, kHelp09, kHelp10, kHelp11, kHelp12, kHelp13,
    kHelp14, kHelp15, kHelp18, kHelp20, kHelp21, kHelp22, kHelp23, kHelp25;

}  // namespace setup
