#include "tests/support/room_fixture.h"

namespace support {

CallerSpec Caller(int index, int node) {
    static const char* const kNames[] = {"Alice Smith", "Bob Jones", "Carol Brown",
                                         "Dave Green",  "Eve White", "Frank Black"};
    CallerSpec c;
    c.node = node ? node : index;
    c.name = kNames[(index - 1) % 6];
    return c;
}

std::string PresenceLine(const ChatNode& node) {
    return node.FirstName() + " on node " + std::to_string(node.Caller().node);
}

ChatNode& RoomFixture::Start(CallerSpec caller, std::vector<std::string> extraControl) {
    nodes_.push_back(std::make_unique<ChatNode>(chat_, std::move(caller), std::move(extraControl)));
    return *nodes_.back();
}

ChatNode& RoomFixture::Enter(CallerSpec caller, std::vector<std::string> extraControl) {
    ChatNode& node = Start(std::move(caller), std::move(extraControl));
    EXPECT_TRUE(node.EnterRoom());
    std::string file = "ONNOW" + std::to_string(node.Caller().node) + ".DAT";
    EXPECT_TRUE(node.Door().WaitFor([&](const Terminal&, const Terminal&) { return chat_.Exists(file); }))
        << "no presence file " << file;
    return node;
}

bool RoomFixture::WaitLayout(ChatNode& node, int people, const std::vector<std::string>& others) {
    RoomLayout layout = LayoutFor(people);
    std::string own = "[" + node.FirstName() + "]";
    bool ok = node.Door().WaitFor([&](const Terminal& caller, const Terminal&) {
        const VtermScreen& s = caller.screen;
        if (!FrameProblem(s, people).empty()) return false;
        if (s.RowText(layout.ownLabelRow).find(own) == std::string::npos) return false;
        for (const std::string& name : others) {
            bool found = false;
            for (int row : layout.otherLabelRows)
                if (s.RowText(row).find("[" + name + "]") != std::string::npos) found = true;
            if (!found) return false;
        }
        return true;
    });
    if (!ok)
        ADD_FAILURE() << "no layout for " << people << " on node " << node.Caller().node << "\n"
                      << node.Door().Dump();
    return ok;
}

bool RoomFixture::WaitAllLayouts() {
    bool ok = true;
    for (auto& node : nodes_) {
        std::vector<std::string> others;
        for (auto& other : nodes_)
            if (other != node) others.push_back(PresenceLine(*other));
        ok = WaitLayout(*node, static_cast<int>(nodes_.size()), others) && ok;
    }
    return ok;
}

bool RoomFixture::Settle(char mark) {
    if (nodes_.empty()) return true;
    nodes_.front()->Type(std::string(1, mark));
    bool ok = true;
    for (auto& node : nodes_) {
        bool seen = node->Door().WaitFor([&](const Terminal& caller, const Terminal&) {
            for (int row = 2; row <= 22; ++row)
                if (caller.screen.RowText(row).find(mark) != std::string::npos) return true;
            return false;
        });
        if (!seen)
            ADD_FAILURE() << "node " << node->Caller().node << " never drew the mark\n"
                          << node->Door().Dump();
        ok = ok && seen;
    }
    return ok;
}

}  // namespace support
