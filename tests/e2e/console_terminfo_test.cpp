// The sysop's keys on terminals whose F1 differs: the door's local console
// takes the sequence the TERM's terminfo entry names, and the built-in
// table serves a TERM without an entry.
#include <gtest/gtest.h>

#include "tests/support/chat_node.h"
#include "tests/support/door_dir.h"
#include "tests/support/f1_terminals.h"
#include "tests/support/room_fixture.h"
#include "tests/support/sysop_console.h"

namespace {

using namespace support;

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

INSTANTIATE_TEST_SUITE_P(Terminals, ConsoleTerm, F1Terminals(), TermCaseName);

}  // namespace
