#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/console.h"
#include "platform/mouse.h"
#include "platform/signals.h"
#include "setup/dialogs.h"
#include "setup/input.h"
#include "setup/read_setup.h"
#include "setup/screen_draw.h"
#include "setup/setup_flow.h"
#include "setup/setup_state.h"
#include "setup/write_setup.h"

namespace setup {

namespace {

// The utility proceeds only for a name that shows it is a control file.
bool NamesControlFile(const std::string& name) {
    return name.find(".CTL") != std::string::npos || name.find(".ctl") != std::string::npos;
}

void ShowUsage() {
    Setup().mouse = platform::MouseReset();
    DrawImage(kUsageScreen, 1, 1);
    SetCursor(Cursor::Hidden);
    ErrorSweep();
    WaitEvent();
    EndSetup(0);
}

void ShowTitle(const std::string& name) {
    DrawImage(kTitleScreen, 1, 1);
    PutBlanks(1, 2, 79, kBlack, kLightGrey);
    const std::string text = "CREATING " + name;
    // A long path starts at column 1 and is cut at the edge.
    PutText(std::max(1, 40 - static_cast<int>(TrimRight(text).size()) / 2), 2, text, kBlack, kLightGrey);
}

// Saving failed: the sysop is told, instead of the closing screen saying
// nothing of it. The old file is still whole.
void ShowSaveFailed(const std::string& name) {
    RestoreScreen(Setup().background);
    const std::string lines[] = {"The control file could not be saved:", name.substr(0, 45),
                                 "The file on disk is as it was before.", "Press a key to go on."};
    PutText(1, 5, "\xC9" + std::string(48, '\xCD') + "\xBB", kYellow, kRed);
    for (int i = 0; i < 4; ++i) {
        PutText(1, 6 + i, "\xBA", kYellow, kRed);
        PutBlanks(2, 6 + i, 48, kWhite, kRed);
        PutText(4, 6 + i, lines[i], kWhite, kRed);
        PutText(50, 6 + i, "\xBA", kYellow, kRed);
    }
    PutText(1, 10, "\xC8" + std::string(48, '\xCD') + "\xBC", kYellow, kRed);
    SetCursor(Cursor::Hidden);
    WaitEvent();
}

[[noreturn]] void Finish() {
    SetupState& st = Setup();
    st.abort = false;
    SetCursor(Cursor::Hidden);
    char answer = 'Y';
    if (!st.saveNow) {
        answer = AskYesNo({"Do you want to save", "the " + st.fileName + " file", "before exiting?"}, 0);
        if (answer == 0) answer = 'Y';  // F3 at the question: save
    }
    bool failed = answer == 'Y' && !WriteSetupFile(st.fileName, st.fields);
    ErrorSweep();
    if (failed) ShowSaveFailed(st.fileName);
    if (answer != kEsc) {
        ClearScreen(kWhite, kBlack);
        SetCursor(Cursor::Hidden);
        DrawImage(kClosingScreen, 1, 1);
        WaitEvent(false);
    }
    EndSetup(failed ? 1 : 0);
}

}  // namespace

void EndSetup(int exitCode) {
    ClearScreen(kWhite, kBlack);
    SetCursor(Cursor::Normal);
    PlaceCursor(1, 1);
    platform::ConsoleFlush();
    platform::ConsoleRestore();
    std::exit(exitCode);
}

int RunSetup(int argc, char** argv) {
    platform::SignalsInstall();
    platform::ConsoleOpen(false);
    if (platform::ConsoleKindNow() == platform::ConsoleKind::None) {
        std::fprintf(stderr,
                     "doorcfg: the setup utility runs on a terminal; its standard input is not one.\n");
        return 1;
    }
    platform::ConsoleUseAlternateScreen();
    platform::ScreenSetWindow(platform::LocalScreen(), 1, platform::kScreenRows);
    ClearScreen(kWhite, kBlack);
    SetCursor(Cursor::Block);

    SetupState& st = Setup();
    st.fileName = TrimRight(argc > 1 ? argv[1] : "");
    if (!NamesControlFile(st.fileName)) ShowUsage();

    ShowTitle(st.fileName);
    st.background = SaveScreen();
    st.mouse = platform::MouseReset();
    if (ReadSetupFile(st.fileName, st.fields))
        MenuLoop();
    else
        GuidedSetup();
    Finish();
}

}  // namespace setup
