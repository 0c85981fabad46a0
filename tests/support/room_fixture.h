// A room of real nodes in one chat directory, entered one by one.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "tests/support/chat_node.h"
#include "tests/support/room_screen.h"

namespace support {

// The callers the room tests use: node n is the n-th of these.
CallerSpec Caller(int index, int node = 0);

class RoomFixture : public testing::Test {
protected:
    // Starts a node and enters it into the room; waits until its presence file is there.
    ChatNode& Enter(CallerSpec caller, std::vector<std::string> extraControl = {});
    // Starts a node without entering.
    ChatNode& Start(CallerSpec caller, std::vector<std::string> extraControl = {});

    // Waits until the node's caller screen shows the frame for the number
    // of people, the own label on its row and every other name on one of
    // the others' label rows.
    bool WaitLayout(ChatNode& node, int people, const std::vector<std::string>& others);

    // Waits until every node's screen shows the room with all of them.
    bool WaitAllLayouts();

    // Makes sure every node has finished drawing: the first node types a
    // character, and every node draws it only after its room changes are done.
    bool Settle(char mark = '.');

    TempDir chat_ = MakeChatDir();
    std::vector<std::unique_ptr<ChatNode>> nodes_;
};

// "NAME on node N", the presence line that labels a person's window.
std::string PresenceLine(const ChatNode& node);

}  // namespace support
