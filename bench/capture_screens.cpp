// Captures what a caller sees, for the README's pictures: three real doors
// on the sample door directory in one room, each caller typing; then the
// action menu and the goodbye page. Each screen is the caller's byte stream
// replayed through a terminal (libvterm) and written out as a plain 80 x 25
// code page 437 ANSI file, which scripts/make-pictures renders to PNG.
//   capture_screens OUTPUT-DIRECTORY
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "tests/support/chat_node.h"
#include "tests/support/door_dir.h"
#include "tests/support/door_process.h"
#include "tests/support/vterm_screen.h"

namespace fs = std::filesystem;
using namespace support;

namespace {

// The screen as ANSI: one SGR per colour change, the cells as code page 437.
std::string AsAnsi(const VtermScreen& screen) {
    std::string out = "\x1b[0m";
    int fg = -1, bg = -1;
    for (int row = 1; row <= screen.Rows(); ++row) {
        for (int col = 1; col <= screen.Cols(); ++col) {
            ScreenCell cell = screen.Cell(col, row);
            int f = MeantForeground(cell), b = cell.bg;
            if (f < 0) f = 7;
            if (b < 0 || b > 7) b = 0;
            if (f != fg || b != bg) {
                static const int ansi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
                out += "\x1b[0;" + std::string(f >= 8 ? "1;" : "") + std::to_string(30 + ansi[f % 8]) + ";" +
                       std::to_string(40 + ansi[b]) + "m";
                fg = f;
                bg = b;
            }
            char32_t cp = 0;
            const std::string& t = cell.text;
            // Decode the one UTF-8 character of the cell.
            if (!t.empty()) {
                unsigned char c0 = static_cast<unsigned char>(t[0]);
                int len = c0 < 0x80 ? 1 : c0 < 0xE0 ? 2 : c0 < 0xF0 ? 3 : 4;
                cp = len == 1 ? c0 : c0 & (0xFF >> (len + 1));
                for (int i = 1; i < len && i < static_cast<int>(t.size()); ++i)
                    cp = (cp << 6) | (static_cast<unsigned char>(t[i]) & 0x3F);
            }
            int byte = cp < 0x80 ? static_cast<int>(cp) : platform::UnicodeToCp437(cp);
            out += static_cast<char>(byte < 32 ? ' ' : byte);
        }
    }
    return out + "\x1b[0m";
}

std::string UpperFirst(const std::string& name) {
    std::string first = name.substr(0, name.find(' '));
    for (char& c : first)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return first;
}

struct Node {
    TempDir dir = MakeDoorDir();
    std::unique_ptr<DoorProcess> door;
};

std::unique_ptr<Node> Start(const TempDir& chat, const CallerSpec& caller) {
    auto node = std::make_unique<Node>();
    for (const auto& entry : fs::directory_iterator(fs::path(PARLOUR_SOURCE_DIR) / "sample"))
        fs::copy_file(entry.path(), fs::path(node->dir.Path()) / entry.path().filename());
    std::vector<std::string> control = ControlLines(chat.PathWithSlash());
    WriteControlFile(node->dir, control);
    node->dir.WriteFile("DROP/DOOR.SYS", DoorSys(caller));
    DoorOptions options;
    options.work_dir = node->dir.Path();
    options.args = {"/N" + std::to_string(caller.node), "/P" + node->dir.PathOf("DROP")};
    node->door = std::make_unique<DoorProcess>(std::move(options));
    return node;
}

int Fail(const DoorProcess& door, const char* what) {
    std::fprintf(stderr, "capture_screens: %s\n%s", what, door.Dump().c_str());
    return 1;
}

bool Save(const DoorProcess& door, const fs::path& file) {
    VtermScreen screen(80, 25);
    screen.FeedCp437(door.Bytes(Side::kCaller));
    std::ofstream(file, std::ios::binary) << AsAnsi(screen);
    std::printf("%s\n", file.c_str());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: capture_screens OUTPUT-DIRECTORY\n");
        return 2;
    }
    const fs::path out = argv[1];
    fs::create_directories(out);
    TempDir chat = MakeChatDir();
    const std::vector<CallerSpec> callers = {
        {1, "Ann Smith", 50, 60, "GR", "COM1:", "38400"},
        {2, "Bob Jones", 50, 60, "GR", "COM1:", "38400"},
        {3, "Cleo Park", 50, 60, "GR", "COM1:", "38400"},
    };
    const std::vector<std::string> words = {"Evening all! Anyone tried the new file area?",
                                            "Yes, the door games are back too",
                                            "Hi Ann, hi Bob, just got here"};
    std::vector<std::unique_ptr<Node>> nodes;
    for (const CallerSpec& c : callers) {
        nodes.push_back(Start(chat, c));
        DoorProcess& d = *nodes.back()->door;
        if (!d.WaitText(Side::kCaller, "Press ENTER to step inside")) return Fail(d, "no title page");
        d.SendCaller("\r");
        if (!d.WaitText(Side::kCaller, "[" + UpperFirst(c.name) + "]")) return Fail(d, "no room");
    }
    for (size_t i = 0; i + 1 < nodes.size(); ++i)
        if (!nodes[i]->door->WaitText(Side::kCaller, "CLEO on node 3"))
            return Fail(*nodes[i]->door, "no Cleo");
    for (size_t i = 0; i < nodes.size(); ++i) nodes[i]->door->SendCaller(words[i]);
    DoorProcess& cleo = *nodes[2]->door;
    for (const std::string& w : words)
        if (!cleo.WaitText(Side::kCaller, w)) return Fail(cleo, "no words");
    Save(cleo, out / "room.ans");

    cleo.SendCaller("\r/?\r");
    if (!cleo.WaitText(Side::kCaller, "Shrug")) return Fail(cleo, "no action menu");
    Save(cleo, out / "actions.ans");

    cleo.SendCaller("\x1b");
    DoorProcess& ann = *nodes[0]->door;
    ann.SendCaller("\r/X\r");
    if (!ann.WaitText(Side::kCaller, "Test Harbour BBS.")) return Fail(ann, "no farewell");
    Save(ann, out / "farewell.ans");
    return 0;
}
