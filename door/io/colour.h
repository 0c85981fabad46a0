// Colour changes on the caller's terminal, sending only what the terminal
// needs given the colours it is known to show (CurFore on CurBack), and
// the shaded text that paints a prompt in four colour-graded quarters.
#pragma once

#include <cstdint>
#include <string_view>

#include "format/pc_colours.h"

namespace door {

// The sixteen PC text colours (kBlack ... kWhite), the BBS files' own.
using format::PcColour;
using enum format::PcColour;

void SetForeground(int colour);  // 0-31; others ignored
void SetBackground(int colour);  // 0-7; others ignored
void SetColor(int fore, int back);
// Optional "[" key "] " prefix (key 0 = none), then the text in quarters.
void SendShaded(uint8_t key, std::string_view text, int colour);

}  // namespace door
