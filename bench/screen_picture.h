// A terminal screen as a picture: each cell's character drawn in a console
// font, in the PC's sixteen colours, as the caller's screen holds it.
#pragma once

#include <string>

#include "bench/psf_font.h"
#include "tests/support/vterm_screen.h"

namespace bench {

// Writes the screen as a PNG of (8 x columns) by (font height x rows)
// pixels; false with the reason in error.
bool WriteScreenPng(const support::VtermScreen& screen, const PsfFont& font, const std::string& path,
                    std::string& error);

}  // namespace bench
