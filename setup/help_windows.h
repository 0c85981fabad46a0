// The help windows: where each stands on rows 5-13 and how it is closed.
#pragma once

#include <span>

#include "setup/screen_images.h"

namespace setup {

enum class HelpKind {
    Waits,  // beside a line editor: the next key or click closes it
    Stays,  // beside a yes/no dialog: it goes when the dialog closes
};

struct HelpWindow {
    int number;
    int col;  // of its top left corner, on row 5
    HelpKind kind;
    const ScreenImage* image;
};

constexpr int kHelpRow = 5;

std::span<const HelpWindow> HelpWindows();

// The window of a help number, or nullptr (0, the mono and save questions,
// and 7, the BBS-type grid, have none).
const HelpWindow* FindHelpWindow(int number);

}  // namespace setup
