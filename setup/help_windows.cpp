#include "setup/help_windows.h"

#include "setup/dialogs.h"
#include "setup/input.h"
#include "setup/screen_draw.h"

namespace setup {

namespace {

constexpr HelpWindow kWindows[] = {
    {1, 47, HelpKind::Waits, &kHelp01},  {2, 46, HelpKind::Waits, &kHelp02},
    {3, 43, HelpKind::Waits, &kHelp03},  {6, 51, HelpKind::Waits, &kHelp06},
    {9, 47, HelpKind::Waits, &kHelp09},  {10, 47, HelpKind::Waits, &kHelp10},
    {11, 47, HelpKind::Waits, &kHelp11}, {12, 47, HelpKind::Waits, &kHelp12},
    {13, 47, HelpKind::Waits, &kHelp13}, {14, 47, HelpKind::Waits, &kHelp14},
    {15, 47, HelpKind::Waits, &kHelp15}, {18, 40, HelpKind::Waits, &kHelp18},
    {20, 47, HelpKind::Stays, &kHelp20}, {21, 47, HelpKind::Stays, &kHelp21},
    {22, 47, HelpKind::Stays, &kHelp22}, {23, 37, HelpKind::Stays, &kHelp23},
    {24, 47, HelpKind::Stays, &kHelp10}, {25, 37, HelpKind::Stays, &kHelp25},
};

}  // namespace

std::span<const HelpWindow> HelpWindows() { return kWindows; }

const HelpWindow* FindHelpWindow(int number) {
    for (const HelpWindow& w : kWindows)
        if (w.number == number) return &w;
    return nullptr;
}

void ShowHelp(int help) {
    const HelpWindow* window = FindHelpWindow(help);
    if (!window) return;
    const ScreenCopy underneath = SaveScreen();
    DrawImage(*window->image, window->col, kHelpRow);
    if (window->kind == HelpKind::Waits) {
        WaitEvent(false);
        RestoreScreen(underneath);
    }
}

}  // namespace setup
