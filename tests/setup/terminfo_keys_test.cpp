// doorcfg on terminals whose F1 differs: the key the TERM's terminfo entry
// names opens the help, and the built-in table serves a TERM without one.
#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>

#include "tests/setup/doorcfg_run.h"

namespace setup_test {
namespace {

struct TermCase {
    const char* term;
    const char* f1;
};

void PrintTo(const TermCase& c, std::ostream* out) { *out << c.term; }

class DoorcfgTerm : public DoorcfgRun, public testing::WithParamInterface<TermCase> {};

TEST_P(DoorcfgTerm, F1OpensTheHelp) {
    StartThroughShell(std::string("TERM=") + GetParam().term + "; export TERM", "PARLOUR.CTL");
    ASSERT_TRUE(See("Enter the sysop's first name!"));
    Send(GetParam().f1);
    ASSERT_TRUE(SeeAt(49, 6, "[HELP FOR SYSOP FIRST NAME ]"));
    Send("z");
    ASSERT_TRUE(Gone("[HELP FOR SYSOP FIRST NAME ]"));
}

INSTANTIATE_TEST_SUITE_P(Terminals, DoorcfgTerm,
                         testing::Values(TermCase{"xterm", "\x1bOP"}, TermCase{"linux", "\x1b[[A"},
                                         TermCase{"sun", "\x1b[224z"},
                                         TermCase{"no-such-terminal", "\x1bOP"}),
                         [](const testing::TestParamInfo<TermCase>& param) {
                             std::string name;
                             for (const char* p = param.param.term; *p; ++p)
                                 if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
                             return name;
                         });

}  // namespace
}  // namespace setup_test
