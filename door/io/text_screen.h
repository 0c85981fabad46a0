// Stored text screens: the variant that suits the caller's terminal is
// sent byte by byte, drawn locally through the ANSI interpreter, and can be
// paused with Ctrl-S and stopped with Ctrl-K or Ctrl-C.
#pragma once

#include <string>
#include <string_view>

#include "platform/text_file.h"

namespace door {

// The extension tried for each GraphicsMode: 5 ".RIP", 4 ".MUS", 3 ".ANS", 2 ".ASC".
std::string_view ExtensionFor(int graphicsMode);

void ShowTextFile(std::string_view name);

// Shows a text screen already read (a room file, read with the care a
// shared directory needs); nullptr gives the missing-file line for name.
void ShowText(std::string_view name, platform::TextFile* text);

}  // namespace door
