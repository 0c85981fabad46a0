// term.h defines a macro for every capability name (lines, columns, bell
// ...), so it is included here alone, last, and nothing of it leaves.
#include "platform/terminfo_keys.h"

#include <unistd.h>

#include <cstdint>
#include <cstring>

#include <curses.h>
#include <term.h>

namespace platform {

namespace {

struct Capability {
    const char* name;
    uint8_t scan;
};

constexpr Capability kCapabilities[] = {
    {"kf1", 59},   {"kf2", 60},   {"kf3", 61},   {"kf4", 62},   {"kf5", 63},   {"kf6", 64},
    {"kf7", 65},   {"kf8", 66},   {"kf9", 67},   {"kf10", 68},  {"kf11", 133}, {"kf12", 134},
    {"kcuu1", 72}, {"kcud1", 80}, {"kcub1", 75}, {"kcuf1", 77}, {"khome", 71}, {"kend", 79},
    {"kpp", 73},   {"knp", 81},   {"kich1", 82}, {"kdch1", 83},
};

}  // namespace

std::vector<TerminalKey> TerminfoKeys(const char* term) {
    std::vector<TerminalKey> keys;
    if (term == nullptr || *term == '\0') return keys;
    int error = 0;
    TERMINAL* saved = cur_term;
    // The entry alone is wanted: nothing is written to any terminal.
    if (setupterm(term, STDERR_FILENO, &error) != OK) {
        set_curterm(saved);
        return keys;
    }
    for (const Capability& c : kCapabilities) {
        char* value = tigetstr(c.name);
        if (value == nullptr || value == reinterpret_cast<char*>(-1)) continue;
        if (value[0] != '\x1b' || std::strlen(value) < 2) continue;
        keys.push_back({value, c.scan});
    }
    TERMINAL* loaded = set_curterm(saved);
    del_curterm(loaded);
    return keys;
}

}  // namespace platform
