// The sysop's keys on terminals whose F1 differs: the door's local console
// takes the sequence the TERM's terminfo entry names, and the built-in
// table serves a TERM without an entry.
#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>

#include "tests/support/chat_node.h"
#include "tests/support/door_dir.h"
#include "tests/support/room_fixture.h"
#include "tests/support/sysop_console.h"

namespace {

using namespace support;

struct TermCase {
    const char* term;
    const char* f1;
};

void PrintTo(const TermCase& c, std::ostream* out) { *out << c.term; }

class ConsoleTerm : public testing::TestWithParam<TermCase> {
protected:
    TempDir chat_ = MakeChatDir();
};

TEST_P(ConsoleTerm, F1ShowsTheKeyHelp) {
    DoorOptions options;
    options.env = {{"TERM", GetParam().term}};
    ChatNode node(chat_, Caller(1), {}, options);
    ASSERT_TRUE(node.EnterRoom());
    DoorProcess& door = node.Door();
    ASSERT_TRUE(door.WaitFor([](const Terminal&, const Terminal& console) {
        return console.screen.RowText(25).rfind("ALICE", 0) == 0;
    })) << door.Dump();
    door.SendConsole(GetParam().f1);
    EXPECT_TRUE(door.WaitFor([](const Terminal&, const Terminal& console) {
        return console.screen.RowText(25).rfind(kKeyHelp, 0) == 0;
    })) << door.Dump();
}

INSTANTIATE_TEST_SUITE_P(Terminals, ConsoleTerm,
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
