// Ending the program. Every way out goes through EndProgram, which runs the
// end-of-program steps (port flushed and released, local screen put back)
// once and exits with the code. Tests replace the final exit with their own.
#pragma once

#include <functional>

namespace door {

[[noreturn]] void EndProgram(int code);

// Adds a step in front of those already installed; steps run newest first, once.
void InstallEndStep(std::function<void()> step);

// Runs the installed steps now (also used by the process exit handler); safe twice.
void RunEndSteps();

// Replaces the final exit (tests throw instead); the steps still run.
void SetExitHandler(std::function<void(int)> handler);

}  // namespace door
