#include "door/io/program_arguments.h"

namespace door {

namespace {

std::vector<std::string>& Arguments() {
    static std::vector<std::string> args;
    return args;
}

}  // namespace

void SetProgramArguments(int argc, char** argv) {
    Arguments().clear();
    for (int i = 1; i < argc; ++i) Arguments().emplace_back(argv[i]);
}

void SetProgramArguments(std::vector<std::string> args) { Arguments() = std::move(args); }

const std::vector<std::string>& ProgramArguments() { return Arguments(); }

}  // namespace door
