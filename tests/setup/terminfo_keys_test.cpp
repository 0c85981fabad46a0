// doorcfg on terminals whose F1 differs: the key the TERM's terminfo entry
// names opens the help, and the built-in table serves a TERM without one.
#include <gtest/gtest.h>

#include <string>

#include "tests/setup/doorcfg_run.h"
#include "tests/support/f1_terminals.h"

namespace setup_test {
namespace {

class DoorcfgTerm : public DoorcfgRun, public testing::WithParamInterface<support::TermCase> {};

TEST_P(DoorcfgTerm, F1OpensTheHelp) {
    StartThroughShell(std::string("TERM=") + GetParam().term + "; export TERM", "PARLOUR.CTL");
    ASSERT_TRUE(See("Enter the sysop's first name!"));
    Send(GetParam().f1);
    ASSERT_TRUE(SeeAt(49, 6, "[HELP FOR SYSOP FIRST NAME ]"));
    Send("z");
    ASSERT_TRUE(Gone("[HELP FOR SYSOP FIRST NAME ]"));
}

INSTANTIATE_TEST_SUITE_P(Terminals, DoorcfgTerm, support::F1Terminals(), support::TermCaseName);

}  // namespace
}  // namespace setup_test
