// The real doorcfg on a pseudo-terminal for a test: its own door directory,
// the sysop's keys and mouse clicks as an xterm sends them, and the screen
// read back through libvterm.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/door_dir.h"
#include "tests/support/door_process.h"

namespace setup_test {

inline constexpr const char* kF1 = "\x1bOP";
inline constexpr const char* kF2 = "\x1bOQ";
inline constexpr const char* kF3 = "\x1bOR";
inline constexpr const char* kEsc = "\x1b";

// A left click at a cell: press and release, as one report each.
std::string Click(int col, int row);

// One step of a conversation: wait until the screen shows `see`, then send `keys`.
struct Step {
    std::string see;
    std::string keys;
};

class DoorcfgRun : public ::testing::Test {
protected:
    // Starts doorcfg in the door directory with these arguments.
    void Start(std::vector<std::string> args = {"PARLOUR.CTL"}, int rows = 25);
    // Starts it through a shell that first runs `prelude` (ulimit and the like).
    void StartThroughShell(const std::string& prelude, const std::string& arg);

    // Waits for the text on the console; false (with a failure and the screens) when it does not come.
    bool See(std::string_view text);
    // Waits until the cells from (col, row) on show the text (UTF-8, one character a cell).
    bool SeeAt(int col, int row, std::string_view text);
    // Waits until the text is gone from the screen.
    bool Gone(std::string_view text);
    void Send(std::string_view keys);
    // Plays the steps in order; false at the first text that does not come.
    bool Play(const std::vector<Step>& steps);
    // Waits for the end; the exit code, or -1 (with a failure).
    int ExitCode();

    std::string Row(int row) const;  // the console's row as UTF-8
    // The console's text from (col, row), `count` cells.
    std::string At(int col, int row, size_t count) const;
    support::ScreenCell Cell(int col, int row) const;
    std::string Dump() const { return run_->Dump(); }
    size_t Bells() const;

    std::optional<std::string> File(std::string_view name = "PARLOUR.CTL") const {
        return dir_.ReadFile(name);
    }

    support::TempDir dir_{"/tmp/doorcfg-test-XXXXXX"};
    std::unique_ptr<support::DoorProcess> run_;
};

// The settings file doorcfg writes for the sample door directory's values.
std::vector<std::string> SampleLines();

// Checks that the terminal was put back as it was found: mouse reporting
// off, the cursor style reset and shown, autowrap on, the alternate screen left.
void ExpectTerminalPutBack(const std::string& consoleBytes);

}  // namespace setup_test
