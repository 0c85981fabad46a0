// Crunches an image into the TheDraw format that crunch.h expands: colour
// codes only where the colours change, runs of blanks and of one character
// as run codes, and code 24 between rows. Expanding the result at any
// position gives back exactly the image's cells.
#pragma once

#include <cstdint>
#include <vector>

#include "setup/art_source.h"

namespace setup {

std::vector<uint8_t> Crunch(const ArtImage& image);

}  // namespace setup
