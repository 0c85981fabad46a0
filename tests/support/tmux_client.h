// A real terminal program in a real terminal: a command (a telnet client)
// in a tmux session of its own, 80 x 25, on a tmux server of its own, so
// that a test types with send-keys and reads the screen with capture-pane
// as a person would see it.
#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/support/door_process.h"

namespace support {

class TmuxClient {
public:
    // Starts `command` (run by the shell) with the environment changes in
    // env and the working directory dir.
    TmuxClient(const std::string& command, const std::vector<std::pair<std::string, std::string>>& env = {},
               const std::string& dir = "");
    ~TmuxClient();
    TmuxClient(const TmuxClient&) = delete;
    TmuxClient& operator=(const TmuxClient&) = delete;

    bool Started() const { return started_; }
    // Types the text as keys; Enter is a key of its own.
    void Type(std::string_view text);
    void Enter();
    // The screen as text, and with its colours as escape sequences (capture-pane -e).
    std::string Screen() const;
    std::string ScreenWithColours() const;
    bool WaitText(std::string_view text, milliseconds timeout = kWaitDefault) const;
    std::string Dump() const;

private:
    std::vector<std::string> Tmux(std::vector<std::string> args) const;
    std::string Run(const std::vector<std::string>& args, bool* ok = nullptr) const;

    std::string server_;  // the -L socket name
    bool started_ = false;
};

// Whether the tmux program and a telnet client are installed.
bool HaveTmuxAndTelnet();

}  // namespace support
