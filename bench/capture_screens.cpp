// Captures what a caller sees, for the README's pictures: three real doors
// on the sample door directory in one room, each caller typing; then the
// action menu and the goodbye page. Each picture is drawn from the screen
// the caller's terminal (libvterm) holds once the screen is complete: the
// cells with their colours, in a code page 437 console font.
//   capture_screens OUTPUT-DIRECTORY FONT.psf[.gz]
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bench/psf_font.h"
#include "bench/screen_picture.h"
#include "tests/support/chat_node.h"
#include "tests/support/door_dir.h"
#include "tests/support/door_process.h"
#include "tests/support/room_screen.h"
#include "tests/support/vterm_screen.h"

namespace fs = std::filesystem;
using namespace support;
using bench::PsfFont;
using bench::WriteScreenPng;

namespace {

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

using Complete = std::function<bool(const VtermScreen&)>;

// Waits until the caller's screen is complete and draws it as it is then.
bool Save(DoorProcess& door, const Complete& complete, const PsfFont& font, const fs::path& file) {
    std::string error;
    bool written = false;
    const bool completeSeen = door.WaitFor([&](const Terminal& caller, const Terminal&) {
        if (!complete(caller.screen)) return false;
        written = WriteScreenPng(caller.screen, font, file, error);
        return true;
    });
    if (!completeSeen) {
        Fail(door, ("the screen for " + file.string() + " was never complete").c_str());
        return false;
    }
    if (!written) {
        std::fprintf(stderr, "capture_screens: %s\n", error.c_str());
        return false;
    }
    std::printf("%s\n", file.c_str());
    return true;
}

bool AllOf(const VtermScreen& screen, const std::vector<std::string>& texts) {
    for (const std::string& text : texts)
        if (!screen.Contains(text)) return false;
    return true;
}

// The action menu's last line, under "Choose Letter".
const std::string kMenuBottom = "\u2588" + [] {
    std::string run;
    for (int i = 0; i < 22; ++i) run += "\u2584";
    return run;
}() + "\u2588";

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: capture_screens OUTPUT-DIRECTORY FONT.psf[.gz]\n");
        return 2;
    }
    const fs::path out = argv[1];
    std::string error;
    std::optional<PsfFont> font = bench::LoadPsfFont(argv[2], error);
    if (!font) {
        std::fprintf(stderr, "capture_screens: %s\n", error.c_str());
        return 1;
    }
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
    // Everybody's words, the frame of three whole, the hint under it.
    const Complete room = [&](const VtermScreen& screen) {
        return AllOf(screen, words) && screen.Contains("/X to leave the chatroom! ]") &&
               FrameProblem(screen, 3).empty();
    };
    if (!Save(cleo, room, *font, out / "room.png")) return 1;

    cleo.SendCaller("\r/?\r");
    // The menu down to its last line.
    const Complete menu = [](const VtermScreen& screen) {
        std::optional<ScreenPos> choose = screen.Find("Choose Letter");
        return screen.Contains("Shrug") && screen.Contains("[Q] Quit") && choose &&
               choose->row < screen.Rows() &&
               screen.RowText(choose->row + 1).find(kMenuBottom) != std::string::npos;
    };
    if (!Save(cleo, menu, *font, out / "actions.png")) return 1;

    cleo.SendCaller("\x1b");
    DoorProcess& ann = *nodes[0]->door;
    ann.SendCaller("\r/X\r");
    // The page, then the sysop's and the board's names written into it.
    const Complete farewell = [](const VtermScreen& screen) {
        return AllOf(screen, {"Press any key to return to the board.", "Norma Vance,", "Test Harbour BBS."});
    };
    if (!Save(ann, farewell, *font, out / "farewell.png")) return 1;
    return 0;
}
