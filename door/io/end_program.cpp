#include "door/io/end_program.h"

#include <cstdlib>
#include <vector>

namespace door {

namespace {

std::vector<std::function<void()>>& Steps() {
    static std::vector<std::function<void()>> steps;
    return steps;
}

std::function<void(int)>& ExitHandler() {
    static std::function<void(int)> handler;
    return handler;
}

}  // namespace

void InstallEndStep(std::function<void()> step) { Steps().push_back(std::move(step)); }

void RunEndSteps() {
    // Each step is taken off before it runs, so a step that fails or ends
    // the program again never runs twice.
    auto& steps = Steps();
    while (!steps.empty()) {
        auto step = std::move(steps.back());
        steps.pop_back();
        if (step) step();
    }
}

void SetExitHandler(std::function<void(int)> handler) { ExitHandler() = std::move(handler); }

void EndProgram(int code) {
    RunEndSteps();
    if (ExitHandler()) ExitHandler()(code);
    std::exit(code);
}

}  // namespace door
