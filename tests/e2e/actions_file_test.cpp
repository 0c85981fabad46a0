// "actions.dat" as the door meets it: odd files still give a working menu,
// and the list follows the lowest security level in the room on every
// node.
#include <gtest/gtest.h>

#include <optional>

#include "tests/support/action_room.h"

using namespace support;

namespace {

std::vector<ActionSpec> Numbered(int n) {
    std::vector<ActionSpec> records;
    for (int i = 1; i <= n; ++i)
        records.push_back({"0", "Act " + std::to_string(i), "Acts " + std::to_string(i)});
    return records;
}

std::vector<std::string> NumberedNames(int n) {
    std::vector<std::string> names;
    for (int i = 1; i <= n; ++i) names.push_back("Act " + std::to_string(i));
    return names;
}

struct OddFile {
    const char* name;
    std::optional<std::string> file;   // none: no "actions.dat" at all
    std::vector<std::string> entries;  // the menu names shown, code page 437
};

std::string Huge() { return std::string(100 * 1024, 'x'); }

std::string Binary() {
    return ActionsFile({{"0", "Wave", "Waves"}}) + "0\r\nB\xb0n\r\n" + std::string("\x01\x00\x7f\xfe", 4) +
           "\r\nNONE\r\n" + std::string("\xfe\xff\x00\x02", 4) + "\r\nNot read\r\n";
}

class OddActionsFile : public ActionRoom, public testing::WithParamInterface<OddFile> {};

TEST_P(OddActionsFile, TheMenuOffersWhatLoadedAndTheDoorGoesOn) {
    const OddFile& odd = GetParam();
    ChatNode& a = EnterWith(Caller(1), odd.file);
    ASSERT_TRUE(WaitLayout(a, 1, {"NO BODY HERE"}));
    ASSERT_TRUE(OpenMenu(a, odd.entries));
    a.Type("Q");
    ASSERT_TRUE(WaitMenuClosed(a));
    a.Type("/x\r");
    ASSERT_TRUE(a.Door().WaitText(Side::kCaller, "GOODBYE PAGE")) << a.Door().Dump();
    a.Type(" ");
    auto status = a.Door().WaitExit();
    ASSERT_TRUE(status) << a.Door().Dump();
    EXPECT_EQ(*status, (ExitStatus{0, 0}));
}

INSTANTIATE_TEST_SUITE_P(
    , OddActionsFile,
    testing::Values(OddFile{"Missing", std::nullopt, {}}, OddFile{"Empty", "", {}},
                    OddFile{"CutInTheMiddleOfARecord",
                            ActionsFile({{"0", "Wave", "Waves"}}) + "0\r\nHalf\r\nHalf a sent",
                            {"Wave", "Half"}},
                    OddFile{"TwentyRecordsKeepTheFirstThirteen", ActionsFile(Numbered(20)),
                            NumberedNames(13)},
                    OddFile{"HundredKilobyteLines",
                            DosLines({"0", Huge(), Huge(), "NONE", "0", "Next", "n", "NONE"}),
                            {std::string(14, 'x'), "Next"}},
                    OddFile{"BinaryBytes", Binary(), {"Wave", "B\xb0n"}}),
    [](const testing::TestParamInfo<OddFile>& p) { return std::string(p.param.name); });

using ActionLevels = ActionRoom;

// Every node filters the same file by the lowest level in the room, so the
// list shrinks everywhere when a caller of a low level comes in, and a
// letter still names the same action on every node.
TEST_F(ActionLevels, ALowLevelCallerShrinksTheListOnEveryNode) {
    const std::string file = ActionsFile({{"0", "Wave", "Waves."},
                                          {"40", "Bow", "Bows deeply."},
                                          {"10", "Grin", "Grins."},
                                          {"60", "Crown", "Wears the crown."}});
    CallerSpec low = Caller(3);
    low.level = 20;
    ChatNode& a = EnterWith(Caller(1), file);
    ChatNode& b = EnterWith(Caller(2), file);
    ASSERT_TRUE(WaitAllLayouts());
    for (ChatNode* node : {&a, &b}) {
        ASSERT_TRUE(OpenMenu(*node, {"Wave", "Bow", "Grin"}));
        node->Type("Q");
        ASSERT_TRUE(WaitMenuClosed(*node));
    }

    ChatNode& c = EnterWith(low, file);
    ASSERT_TRUE(WaitAllLayouts());
    for (ChatNode* node : {&a, &b, &c}) {
        ASSERT_TRUE(OpenMenu(*node, {"Wave", "Grin"}));
        node->Type("Q");
        ASSERT_TRUE(WaitMenuClosed(*node));
    }
    ASSERT_TRUE(OpenMenu(c, {"Wave", "Grin"}));
    c.Type("B");
    for (auto& viewer : nodes_) EXPECT_TRUE(WaitBox(*viewer, c, "Grins."));
}

}  // namespace
