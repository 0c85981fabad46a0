#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/event_wait.h"
#include "platform/mouse.h"
#include "platform/signals.h"
#include "platform/terminal_size.h"
#include "setup/dialogs.h"
#include "setup/input.h"
#include "setup/read_setup.h"
#include "setup/screen_draw.h"
#include "setup/setup_flow.h"
#include "setup/setup_state.h"
#include "setup/value_checks.h"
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

// "CREATING" a new file, "EDITING" one that was read.
void ShowTitle(const std::string& name, bool exists) {
    DrawImage(kTitleScreen, 1, 1);
    PutBlanks(1, 2, 79, kBlack, kLightGrey);
    const std::string text = (exists ? "EDITING " : "CREATING ") + name;
    // A long path starts at column 1 and is cut at the edge.
    PutText(std::max(1, 40 - static_cast<int>(TrimRight(text).size()) / 2), 2, text, kBlack, kLightGrey);
}

// The end of a long path, which says most about where it is.
std::string PathTail(const std::string& path, size_t width) {
    return path.size() <= width ? path : "..." + path.substr(path.size() - (width - 3));
}

// A framed report beside the dialogs, on rows 5-13 from column 35.
void DrawReport(const std::vector<std::string>& lines) {
    constexpr int kLeft = 35, kWidth = 46, kTop = 5, kMaxLines = 7;
    const int count = std::min(static_cast<int>(lines.size()), kMaxLines);
    PutText(kLeft, kTop, "\xC9" + std::string(kWidth - 2, '\xCD') + "\xBB", kYellow, kRed);
    for (int i = 0; i < count; ++i) {
        const int row = kTop + 1 + i;
        PutText(kLeft, row, "\xBA", kYellow, kRed);
        PutBlanks(kLeft + 1, row, kWidth - 2, kWhite, kRed);
        PutText(kLeft + 2, row, lines[static_cast<size_t>(i)].substr(0, kWidth - 4), kWhite, kRed);
        PutText(kLeft + kWidth - 1, row, "\xBA", kYellow, kRed);
    }
    PutText(kLeft, kTop + 1 + count, "\xC8" + std::string(kWidth - 2, '\xCD') + "\xBC", kYellow, kRed);
}

// Saving failed: the path and the system's reason, beside the question what
// to do; the old file is still whole and the settings are still here.
void DrawSaveFailed(const SaveFailure& why) {
    DrawReport({"The control file could not be saved:", PathTail(why.path, 42), why.reason,
                "The file on disk is as it was before."});
}

// The values the door would refuse or misread, before the save question.
void DrawProblems(const std::vector<std::string>& problems) {
    std::vector<std::string> lines = {"The door would refuse or misread:"};
    for (size_t i = 0; i < problems.size(); ++i) {
        if (lines.size() == 6 && problems.size() > i + 1) {
            lines.push_back("... and " + std::to_string(problems.size() - i) + " more");
            break;
        }
        lines.push_back(problems[i]);
    }
    DrawReport(lines);
}

// A dialog opened beside a report: the report stays until the dialog closes.
char AskBeside(const std::function<void()>& drawReport, const std::array<std::string, 3>& prompt) {
    SetupState& st = Setup();
    const ScreenCopy title = st.background;
    RestoreScreen(title);
    drawReport();
    st.background = SaveScreen();
    const char answer = AskYesNo(prompt, 0);
    st.background = title;
    return answer;
}

// 'Y' try again, 'N' another name, Esc give up.
char AskAfterFailedSave(const SaveFailure& why) {
    SetupState& st = Setup();
    char answer = 0;
    while (answer == 0) {  // F3 is no answer here
        st.saveNow = false;
        answer =
            AskBeside([&] { DrawSaveFailed(why); },
                      {"Try to save it again?", "No: save under another name", "Esc: leave, nothing saved"});
    }
    st.abort = false;
    return answer;
}

// The name to save under instead; the old one when the sysop gives none.
void AskOtherName() {
    SetupState& st = Setup();
    const std::string typed =
        TrimRight(EditLine(8, 11, kWhite, kBlue, "Save the settings under which name?", st.fileName, 60, 0));
    if (!st.abort && !st.saveNow && !typed.empty()) st.fileName = typed;
    st.abort = false;
    st.saveNow = false;
}

// Saves until it works or the sysop gives up; false when nothing was saved.
bool SaveWithRetry() {
    SetupState& st = Setup();
    for (;;) {
        SaveFailure why;
        if (WriteSetupFile(st.fileName, st.fields, &why)) return true;
        ErrorSweep();
        const char choice = AskAfterFailedSave(why);
        if (choice == kEsc) return false;
        if (choice == 'N') AskOtherName();
    }
}

// Below 80 x 25 the bottom rows would be drawn over the top ones: say what
// is needed and wait for the terminal to grow (or Esc) before anything else.
void WaitForRoom() {
    platform::WatchTerminalSize();
    bool told = false;
    for (;;) {
        const platform::TerminalSize size = platform::ConsoleTerminalSize();
        const bool unknown = size.cols == 0 || size.rows == 0;
        if (unknown || (size.cols >= platform::kScreenCols && size.rows >= platform::kScreenRows)) break;
        ClearScreen(kWhite, kBlack);
        SetCursor(Cursor::Hidden);
        PutText(1, 1,
                "doorcfg needs a terminal of at least 80 x 25; this one is " + std::to_string(size.cols) +
                    " x " + std::to_string(size.rows) + ".",
                kWhite, kBlack);
        PutText(1, 2, "Make it larger, or press Esc to leave.", kWhite, kBlack);
        platform::ConsoleRedrawAll();
        platform::ConsoleFlush();
        told = true;
        while (!platform::TerminalSizeChanged()) {
            if (platform::SignalTerminate() || platform::SignalHangUp() || platform::ConsoleInputFd() < 0)
                EndSetup(0);
            if (platform::ConsoleKeyPressed() && platform::ConsoleReadKey() == kEsc) EndSetup(0);
            platform::EventWait(20);
        }
    }
    if (told) {
        ClearScreen(kWhite, kBlack);
        platform::ConsoleRedrawAll();
    }
}

[[noreturn]] void Finish() {
    SetupState& st = Setup();
    st.abort = false;
    SetCursor(Cursor::Hidden);
    char answer = 'Y';
    // F3 saves at once, unless the door would refuse or misread the file.
    const std::vector<std::string> problems = DoorProblems(st.fields);
    if (!st.saveNow || !problems.empty()) {
        st.saveNow = false;
        const std::array<std::string, 3> question = {"Do you want to save", "the " + st.fileName + " file",
                                                     "before exiting?"};
        answer =
            problems.empty() ? AskYesNo(question, 0) : AskBeside([&] { DrawProblems(problems); }, question);
        if (answer == 0) answer = 'Y';  // F3 at the question: save
    }
    const bool failed = answer == 'Y' && !SaveWithRetry();
    ErrorSweep();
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
    WaitForRoom();
    SetCursor(Cursor::Block);

    SetupState& st = Setup();
    st.fileName = TrimRight(argc > 1 ? argv[1] : "");
    if (!NamesControlFile(st.fileName)) ShowUsage();

    const bool read = ReadSetupFile(st.fileName, st.fields);
    ShowTitle(st.fileName, read);
    st.background = SaveScreen();
    st.mouse = platform::MouseReset();
    if (read)
        MenuLoop();
    else
        GuidedSetup();
    Finish();
}

}  // namespace setup
