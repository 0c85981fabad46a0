#include "tests/support/action_room.h"

#include <sstream>

#include "platform/cp437.h"

namespace support {

std::string ActionsFile(const std::vector<ActionSpec>& records) {
    std::vector<std::string> lines;
    for (const ActionSpec& r : records) {
        lines.push_back(r.level);
        lines.push_back(r.menu);
        lines.push_back(r.text);
        lines.push_back(r.picture);
    }
    return DosLines(lines);
}

std::string Glyphs(std::string_view cp437) {
    std::string out;
    for (char c : cp437) {
        auto byte = static_cast<uint8_t>(c);
        out += byte < 128 ? std::string(1, c) : platform::Utf8(platform::Cp437ToUnicode(byte));
    }
    return out;
}

std::string Cells(const VtermScreen& screen, int row, int from, int to) {
    std::string out;
    for (int col = from; col <= to; ++col) out += screen.Cell(col, row).text;
    return out;
}

namespace {

constexpr int kMenuLeft = 48;
constexpr int kMenuRight = 71;

std::string Run(char end, char fill, char other) {
    return std::string(1, end) + std::string(22, fill) + other;
}
std::string Framed(const std::string& inner) { return "\xDB\xDD  " + inner + "\xDE\xDB"; }

std::string Padded(std::string text, size_t width) {
    text.resize(width, ' ');
    return text;
}

}  // namespace

std::vector<std::string> LetterMenuRows(std::string_view title, const std::vector<std::string>& entries) {
    std::vector<std::string> rows = {Run('\xDA', '\xC4', '\xBF'), "\xB3 " + std::string(title) + " \xB3",
                                     Run('\xC0', '\xC4', '\xD9'), Run('\xDB', '\xDF', '\xDB')};
    for (size_t k = 0; k < entries.size(); ++k)
        rows.push_back(
            Framed("[" + std::string(1, static_cast<char>('A' + k)) + "] " + Padded(entries[k], 14)));
    rows.push_back(Framed("[Q] Quit          "));
    rows.push_back(Framed("-=-=-=-=-=-=-=-=- "));
    rows.push_back(Framed("Choose Letter     "));
    rows.push_back(Run('\xDB', '\xDC', '\xDB'));
    for (std::string& row : rows) row = Glyphs(row);
    return rows;
}

std::string MenuProblem(const VtermScreen& screen, std::string_view title,
                        const std::vector<std::string>& entries) {
    std::ostringstream problem;
    std::vector<std::string> rows = LetterMenuRows(title, entries);
    for (size_t i = 0; i < rows.size(); ++i) {
        int row = 2 + static_cast<int>(i);
        std::string shown = Cells(screen, row, kMenuLeft, kMenuRight);
        if (shown != rows[i])
            problem << "row " << row << " shows '" << shown << "', not '" << rows[i] << "'\n";
    }
    return problem.str();
}

bool MenuShown(const VtermScreen& screen) {
    for (const char* part : {"Action Menu!", "Send to Whom!", "Choose Letter", "-=-=-=-=-", "[Q] Quit"})
        if (screen.Contains(part)) return true;
    return false;
}

std::vector<std::string> ActionBoxRows(const std::string& sentence) {
    const int len = static_cast<int>(sentence.size());
    const int start = 41 - len / 2;  // the sentence's first column
    std::string top = "\xC9" + std::string(29, '\xCD') + "[  ACTION  ]" + std::string(34, '\xCD') + "\xBB";
    std::string middle = "\xBA" + std::string(static_cast<size_t>(start - 3), ' ') + sentence +
                         std::string(static_cast<size_t>(78 - start - len), ' ') + "\xBA";
    std::string bottom = "\xC8" + std::string(75, '\xCD') + "\xBC";
    return {Glyphs(top), Glyphs(middle), Glyphs(bottom)};
}

std::string BoxProblem(const VtermScreen& screen, int top, const std::string& sentence) {
    if (top < 2) return "no window\n";
    std::ostringstream problem;
    std::vector<std::string> rows = ActionBoxRows(sentence);
    for (int i = 0; i < 3; ++i) {
        std::string shown = Cells(screen, top + i, 1, 79);
        std::string expected = "│" + rows[static_cast<size_t>(i)] + "│";
        if (shown != expected)
            problem << "row " << top + i << " shows '" << shown << "', not '" << expected << "'\n";
    }
    return problem.str();
}

bool BoxShown(const VtermScreen& screen) { return screen.Contains("[  ACTION  ]"); }

int SenderWindowTop(const VtermScreen& screen, int people, const ChatNode& viewer, const ChatNode& sender) {
    RoomLayout layout = LayoutFor(people);
    if (&viewer == &sender) return layout.windowTops[layout.windowTops.size() - 1];
    int window = WindowLabelled(screen, people, PresenceLine(sender) + "]");
    return window ? layout.windowTops[static_cast<size_t>(window - 1)] : 0;
}

ChatNode& ActionRoom::EnterWith(CallerSpec caller, std::optional<std::string> actions, const Files& files) {
    ChatNode& node = Start(std::move(caller));
    if (actions) node.DoorDir().WriteFile("actions.dat", *actions);
    for (const auto& [name, bytes] : files) node.DoorDir().WriteFile(name, bytes);
    EXPECT_TRUE(node.EnterRoom());
    std::string file = "ONNOW" + std::to_string(node.Caller().node) + ".DAT";
    EXPECT_TRUE(node.Door().WaitFor([&](const Terminal&, const Terminal&) { return chat_.Exists(file); }))
        << "no presence file " << file;
    return node;
}

bool ActionRoom::WaitMenu(ChatNode& node, std::string_view title, const std::vector<std::string>& entries) {
    std::string problem;
    bool ok = node.Door().WaitFor([&](const Terminal& caller, const Terminal&) {
        problem = MenuProblem(caller.screen, title, entries);
        return problem.empty();
    });
    if (!ok)
        ADD_FAILURE() << "no menu \"" << title << "\" on node " << node.Caller().node << ":\n"
                      << problem << node.Door().Dump();
    return ok;
}

bool ActionRoom::OpenMenu(ChatNode& node, const std::vector<std::string>& entries) {
    node.Type("/?\r");
    return WaitMenu(node, kActionTitle, entries);
}

bool ActionRoom::WaitMenuClosed(ChatNode& node) {
    const int people = People();
    bool ok = node.Door().WaitFor([&](const Terminal& caller, const Terminal&) {
        return !MenuShown(caller.screen) && FrameProblem(caller.screen, people).empty();
    });
    if (!ok) ADD_FAILURE() << "the menu stays on node " << node.Caller().node << "\n" << node.Door().Dump();
    return ok;
}

bool ActionRoom::WaitBox(ChatNode& viewer, ChatNode& sender, const std::string& sentence) {
    const int people = People();
    std::string problem;
    bool ok = viewer.Door().WaitFor([&](const Terminal& caller, const Terminal&) {
        problem = BoxProblem(caller.screen, SenderWindowTop(caller.screen, people, viewer, sender), sentence);
        return problem.empty();
    });
    if (!ok)
        ADD_FAILURE() << "no ACTION box \"" << sentence << "\" for node " << sender.Caller().node
                      << " on node " << viewer.Caller().node << ":\n"
                      << problem << viewer.Door().Dump();
    return ok;
}

}  // namespace support
