// The door's run: start-up in its fixed order, the opening sequence, the
// room loop, the goodbye screen and the final exit.
#pragma once

#include <string>
#include <string_view>

namespace door {

inline constexpr const char* kProgramTitle = "Zenkor Chatter 3.54 ";

// The whole door run; never returns.
[[noreturn]] void RunDoor();

// Why the chat directory cannot serve as one, or empty when it can.
std::string ChatDirProblem(const std::string& chatDir, const std::string& asWritten);

// Clears the screen, says goodbye to an ANSI caller and ends with exit code 0.
[[noreturn]] void FinalExit();

}  // namespace door
