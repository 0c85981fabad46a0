// Where things stand on the ANSI room screen: the window layouts for one to
// four people, and the action menu's area. The screen code and the tests
// read the same table.
#pragma once

#include <array>
#include <cstdint>

namespace door {

// The windows of a layout, top to bottom; the own window is the last. Each
// window's label sits on the frame line above it, the frame line under the
// last window is the bottom border, and the rows below it down to row 23
// are blank.
struct WindowLayout {
    int windows;
    std::array<int16_t, 4> tops;  // the first text row of each window
    int16_t lines;                // text rows per window
};

// clang-format off
inline constexpr std::array<WindowLayout, 3> kWindowLayouts{{
    {2, {2, 13, 0, 0},  10},  // one or two people
    {3, {2, 9, 16, 0},  6},
    {4, {2, 7, 12, 17}, 4},
}};
// clang-format on

// The layout for a number of people (one person has the two-window frame).
constexpr const WindowLayout& LayoutFor(int people) {
    return kWindowLayouts[static_cast<size_t>(people <= 2 ? 0 : people >= 4 ? 2 : 1)];
}

// The bottom border's row: the frame line under the last window.
constexpr int BottomRow(const WindowLayout& layout) {
    return layout.tops[static_cast<size_t>(layout.windows - 1)] + layout.lines;
}

// The ANSI action menu covers these columns from its top row down, at most
// to its last row (thirteen actions); the key typed is echoed in kMenuKeyColumn.
struct MenuArea {
    int firstCol, lastCol, topRow, lastRow;
};
inline constexpr MenuArea kMenuArea{48, 71, 2, 22};
constexpr int kMenuKeyColumn = 66;

}  // namespace door
