// The chat room with real nodes: presence, layouts, the live exchange of
// typed characters, and leaving.
#include <gtest/gtest.h>

#include "tests/support/chat_node.h"

using namespace support;

namespace {

// The label text as it stands on a frame row: "[" name "]" then line characters.
bool LabelOnRow(DoorProcess& door, int row, const std::string& name) {
    return door.RowText(Side::kCaller, row).find("[" + name + "]") != std::string::npos;
}

TEST(Room, LoneCallerSeesTwoWindows) {
    TempDir chat = MakeChatDir();
    ChatNode a(chat, {.node = 1, .name = "Alice Smith"});
    ASSERT_TRUE(a.EnterRoom());
    DoorProcess& door = a.Door();
    EXPECT_TRUE(door.WaitFor([](const Terminal& caller, const Terminal&) {
        return caller.screen.RowText(1).find("[NO BODY HERE]") != std::string::npos;
    })) << door.Dump();
    EXPECT_TRUE(LabelOnRow(door, 12, "ALICE"));
    EXPECT_TRUE(chat.Exists("ONNOW1.DAT"));
    EXPECT_EQ(chat.ReadFile("ONNOW1.DAT").value_or(""), "ALICE on node 1\r\n50\r\n");
    EXPECT_TRUE(door.WaitText(Side::kCaller, "Hit /? for Actions and /X to leave the chatroom!"));
    std::cerr << door.Dump();
}

}  // namespace
