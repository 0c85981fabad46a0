// Callers on UTF-8 terminals (UTF8 in the control file, or /U) next to
// callers on code page 437 terminals: the title page art and the room's
// frame look the same on both, accented letters typed on either kind reach
// the other right, and a RIPscrip terminal still gets code page 437 bytes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/rip_terminal.h"
#include "tests/support/room_fixture.h"

using namespace support;

namespace {

namespace fs = std::filesystem;

std::string SamplePage() {
    std::ifstream in(fs::path(PARLOUR_SOURCE_DIR) / "sample" / "PAGE.ANS", std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Where a byte stream stops being well-formed UTF-8 (npos: it never does).
// Written out here rather than taken from the door, so that the door's
// encoder is checked against something else.
size_t Utf8BreakIn(std::string_view bytes) {
    size_t i = 0;
    while (i < bytes.size()) {
        const auto b = static_cast<uint8_t>(bytes[i]);
        size_t len = b < 0x80                 ? 1
                     : b >= 0xC2 && b <= 0xDF ? 2
                     : b >= 0xE0 && b <= 0xEF ? 3
                     : b >= 0xF0 && b <= 0xF4 ? 4
                                              : 0;
        if (len == 0 || i + len > bytes.size()) return i;
        for (size_t k = 1; k < len; ++k)
            if ((static_cast<uint8_t>(bytes[i + k]) & 0xC0) != 0x80) return i;
        i += len;
    }
    return std::string_view::npos;
}

enum class Utf8By { kControlFile, kOption };

class Utf8Callers : public RoomFixture {
protected:
    // A node whose caller's terminal reads UTF-8, the door told so by the
    // control file's UTF8 or by /U.
    ChatNode& StartUtf8(CallerSpec caller, Utf8By by, const DoorFiles& files = {}) {
        DoorOptions options;
        options.utf8_terminal = true;
        std::vector<std::string> control;
        if (by == Utf8By::kOption)
            options.args = {"/N" + std::to_string(caller.node), "/PDROP", "/U"};
        else
            control.push_back("UTF8");
        nodes_.push_back(std::make_unique<ChatNode>(chat_, std::move(caller), control, options, files));
        return *nodes_.back();
    }

    ChatNode& StartCp437(CallerSpec caller, const DoorFiles& files = {}) {
        nodes_.push_back(std::make_unique<ChatNode>(chat_, std::move(caller), std::vector<std::string>{},
                                                    DoorOptions{}, files));
        return *nodes_.back();
    }

    bool EnterNode(ChatNode& node) {
        if (!node.EnterRoom()) return false;
        std::string file = "ONNOW" + std::to_string(node.Caller().node) + ".DAT";
        return node.Door().WaitFor([&](const Terminal&, const Terminal&) { return chat_.Exists(file); });
    }

    // Waits until the caller's screen shows the text.
    static bool Shows(ChatNode& node, std::string_view text, Side side = Side::kCaller) {
        bool ok = node.Door().WaitText(side, text);
        if (!ok)
            ADD_FAILURE() << "node " << node.Caller().node << " never shows " << text << "\n"
                          << node.Door().Dump();
        return ok;
    }

    static void ExpectUtf8Stream(ChatNode& node) {
        const std::string bytes = node.Door().Bytes(Side::kCaller);
        const size_t at = Utf8BreakIn(bytes);
        EXPECT_EQ(at, std::string::npos)
            << "node " << node.Caller().node << " sent no UTF-8 at byte " << at << ": "
            << Escaped(bytes.substr(at == std::string::npos ? 0 : at, 16));
    }
};

TEST_F(Utf8Callers, TheTitlePageArtLooksAsOnACodePage437Terminal) {
    const DoorFiles art = {{"PAGE.ANS", SamplePage()}};
    ChatNode& cp437 = StartCp437(Caller(1), art);
    ChatNode& utf8 = StartUtf8(Caller(2), Utf8By::kControlFile, art);
    for (ChatNode* node : {&cp437, &utf8}) ASSERT_TRUE(Shows(*node, "Press ENTER to step inside"));

    // Cell by cell: the same characters in the same colours.
    int differences = 0;
    for (int row = 1; row <= 25; ++row) {
        for (int col = 1; col <= 80; ++col) {
            ScreenCell a = cp437.Door().Cell(Side::kCaller, col, row);
            ScreenCell b = utf8.Door().Cell(Side::kCaller, col, row);
            bool same = a.text == b.text && a.fg == b.fg && a.bg == b.bg && a.bold == b.bold;
            if (!same && ++differences <= 5)
                ADD_FAILURE() << "(" << col << ", " << row << "): \"" << a.text << "\" " << a.fg << "/"
                              << a.bg << " against \"" << b.text << "\" " << b.fg << "/" << b.bg;
        }
    }
    EXPECT_EQ(differences, 0) << utf8.Door().Dump();
    // The art is drawn with boxes, blocks and shades.
    for (std::string_view glyph : {"┌", "┐", "├", "┤", "└", "┘", "█", "▒", "░", "▓"})
        EXPECT_TRUE(utf8.Door().Find(Side::kCaller, glyph)) << glyph;
    ExpectUtf8Stream(utf8);
    // The bytes themselves: code page 437 to one caller, its UTF-8 to the other.
    EXPECT_NE(cp437.Door().Bytes(Side::kCaller).find("\xda\xc4\xc4"), std::string::npos);
    EXPECT_NE(utf8.Door().Bytes(Side::kCaller).find("┌──"), std::string::npos);
}

// The letters of this table have code page 437 codes; the euro sign has none.
TEST_F(Utf8Callers, AccentedLettersTypedOnEitherKindOfTerminalReachTheOther) {
    ChatNode& cp437 = StartCp437(Caller(1));
    ASSERT_TRUE(EnterNode(cp437));
    ChatNode& utf8 = StartUtf8(Caller(2), Utf8By::kOption);
    ASSERT_TRUE(EnterNode(utf8));
    // The frame, box drawing and all, on both screens.
    ASSERT_TRUE(WaitAllLayouts());

    utf8.Type("café über £5 año ½ 5€");
    const std::string seen = "café über £5 año ½ 5?";
    ASSERT_TRUE(Shows(cp437, seen));
    ASSERT_TRUE(Shows(utf8, seen));
    // Each kind gets its own bytes.
    const std::string cp437Bytes = cp437.Door().Bytes(Side::kCaller);
    EXPECT_NE(cp437Bytes.find('\x82'), std::string::npos);
    EXPECT_EQ(cp437Bytes.find("é"), std::string::npos);
    // The sysop's console is drawn from the code page 437 screen as always.
    EXPECT_TRUE(Shows(utf8, seen, Side::kConsole));

    utf8.Type("\r");
    cp437.Type("\x82t\x82 \x81 \x9c \xa4 \xab");
    const std::string back = "été ü £ ñ ½";
    ASSERT_TRUE(Shows(utf8, back));
    ASSERT_TRUE(Shows(cp437, back));
    for (std::string_view letter : {"é", "ü", "£", "ñ", "½"})
        EXPECT_NE(utf8.Door().Bytes(Side::kCaller).find(letter), std::string::npos) << letter;
    ExpectUtf8Stream(utf8);

    // Someone coming in later gets both lines through the history files.
    ChatNode& late = StartUtf8(Caller(3), Utf8By::kControlFile);
    ASSERT_TRUE(EnterNode(late));
    ASSERT_TRUE(Shows(late, seen));
    ASSERT_TRUE(Shows(late, back));
    ExpectUtf8Stream(late);
}

TEST_F(Utf8Callers, ARipscripTerminalGetsCodePage437BytesEvenWithTheOption) {
    DoorOptions rip = RipOptions('1');
    rip.args = {"/N1", "/PDROP", "/U"};
    nodes_.push_back(
        std::make_unique<ChatNode>(chat_, Caller(1), std::vector<std::string>{}, rip, SampleMedia()));
    ChatNode& alice = *nodes_.back();
    ASSERT_TRUE(EnterRipRoom(alice));
    ChatNode& bob = StartCp437(Caller(2));
    ASSERT_TRUE(EnterNode(bob));
    ASSERT_TRUE(WaitAllLayouts());

    const size_t mark = alice.Door().Mark(Side::kCaller);
    bob.Type("d\x82j\x85 vu");
    ASSERT_TRUE(Shows(alice, "déjà vu"));
    const std::string since = alice.Door().BytesSince(Side::kCaller, mark);
    EXPECT_NE(since.find('\x82'), std::string::npos) << Escaped(since);
    EXPECT_EQ(since.find("é"), std::string::npos) << Escaped(since);
}

}  // namespace
