// What the door's fuzz targets share: a fresh door run without a caller or
// a sysop's terminal and without real waits, the program's end turned into
// an exception, and a private directory to put the input in as a file.
#pragma once

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <string_view>

#include "door/io/door_state.h"
#include "door/io/end_program.h"
#include "door/io/run_reset.h"
#include "door/io/serial.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/screen.h"
#include "platform/sysop_log.h"

namespace fuzz {

// The program ended (a drop-file or configuration error).
struct Ended : std::runtime_error {
    explicit Ended(int c) : std::runtime_error("program ended"), code(c) {}
    int code;
};

// Stops the run at once with a message on standard error; libFuzzer then
// keeps the input that broke the promise.
[[noreturn]] inline void Broken(const char* promise) {
    std::fprintf(stderr, "broken promise: %s\n", promise);
    std::abort();
}
#define FUZZ_CHECK(condition)                         \
    do {                                              \
        if (!(condition)) ::fuzz::Broken(#condition); \
    } while (0)

// A directory of this process under TMPDIR (else /dev/shm) for the files
// of a run. libFuzzer ends without running exit handlers: scripts/fuzz
// gives a TMPDIR of its own and removes it.
inline const std::string& WorkDir() {
    static const std::string dir = [] {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/dev/shm") + "/parlour-fuzz-XXXXXX";
        if (!::mkdtemp(pattern.data())) std::abort();
        return pattern;
    }();
    return dir;
}

// The work directory is the current directory, where the door looks for
// its own files, for one input; libFuzzer finds its corpus by relative
// names, so the old one comes back afterwards.
struct InWorkDir {
    InWorkDir() : saved(::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        if (saved < 0 || ::chdir(WorkDir().c_str()) != 0) std::abort();
    }
    ~InWorkDir() {
        if (::fchdir(saved) != 0) std::abort();
        ::close(saved);
    }
    InWorkDir(const InWorkDir&) = delete;
    InWorkDir& operator=(const InWorkDir&) = delete;
    int saved;
};

inline void WriteWorkFile(const std::string& name, std::string_view bytes) {
    std::FILE* f = std::fopen((WorkDir() + "/" + name).c_str(), "wb");
    if (!f) std::abort();
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) std::abort();
    std::fclose(f);
}

// A fresh door run: state reset, screen cleared, no caller, no waits.
inline void FreshDoor() {
    WorkDir();
    door::ResetDoorRun();
    platform::ScreenReset(platform::LocalScreen());
    platform::SetDelayFunction([](int) {});
    door::SetExitHandler([](int code) { throw Ended(code); });
    // A refused input is no news for the machine's log.
    platform::SystemLogSetHook([](const std::string&) {});
    platform::ConsoleDiscardKeys();
    // A caller who never hangs up and never types.
    door::SerialDriver caller = door::NullSerialDriver();
    caller.carrierPresent = [] { return true; };
    door::SetSerialDriver(caller);
    door::Door.StatusOn = false;
}

// The cursor of the local screen is on the screen, inside its window.
inline bool CursorOnScreen() {
    const platform::Screen& s = platform::LocalScreen();
    return s.col >= 1 && s.col <= platform::kScreenCols && s.row >= 1 && s.row <= platform::kScreenRows &&
           s.winTop >= 1 && s.winTop <= s.winBottom && s.winBottom <= platform::kScreenRows;
}

// Upper case ASCII and at most 30 characters, as every reader leaves a name.
inline bool NameKept(const std::string& name) {
    if (name.size() > 30) return false;
    for (char c : name)
        if (c >= 'a' && c <= 'z') return false;
    return true;
}

}  // namespace fuzz
