// Terminals whose F1 key differs, for the tests that press it: the
// sequence each TERM's terminfo entry names, and for a TERM without an
// entry the built-in table's.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>

namespace support {

struct TermCase {
    const char* term;
    const char* f1;
};

inline void PrintTo(const TermCase& c, std::ostream* out) { *out << c.term; }

inline auto F1Terminals() {
    return testing::Values(TermCase{"xterm", "\x1bOP"}, TermCase{"linux", "\x1b[[A"},
                           TermCase{"sun", "\x1b[224z"}, TermCase{"no-such-terminal", "\x1bOP"});
}

// The test's name: the TERM's letters and digits.
inline std::string TermCaseName(const testing::TestParamInfo<TermCase>& param) {
    std::string name;
    for (const char* p = param.param.term; *p; ++p)
        if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
    return name;
}

}  // namespace support
