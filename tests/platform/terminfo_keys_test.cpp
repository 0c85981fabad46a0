// The sysop's terminal's own key sequences: read from the terminfo entry of
// its TERM, and taken by the key decoder before its built-in table.
#include "platform/terminfo_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/key_decoder.h"

namespace platform {
namespace {

std::string Ext(int scan) { return std::string(1, '\0') + static_cast<char>(scan); }

int ScanOf(const std::vector<TerminalKey>& keys, const std::string& bytes) {
    for (const TerminalKey& k : keys)
        if (k.bytes == bytes) return k.scan;
    return -1;
}

// Entries of ncurses-base whose F1 differ, and one that is no terminal.
TEST(TerminfoKeys, ComeFromTheEntryOfTheTerminalType) {
    struct Case {
        const char* term;
        std::string f1;
        std::string f10;
    };
    for (const Case& c : {Case{"xterm", "\x1bOP", "\x1b[21~"}, Case{"linux", "\x1b[[A", "\x1b[21~"},
                          Case{"sun", "\x1b[224z", "\x1b[233z"}}) {
        SCOPED_TRACE(c.term);
        std::vector<TerminalKey> keys = TerminfoKeys(c.term);
        EXPECT_EQ(ScanOf(keys, c.f1), 59);
        EXPECT_EQ(ScanOf(keys, c.f10), 68);
    }
    EXPECT_TRUE(TerminfoKeys("no-such-terminal-type").empty());
    EXPECT_TRUE(TerminfoKeys("").empty());
    EXPECT_TRUE(TerminfoKeys(nullptr).empty());
}

std::string Decode(const std::vector<TerminalKey>& terminal, const std::string& bytes) {
    KeyDecoder d;
    d.terminal = terminal;
    std::string out;
    for (char c : bytes) KeyDecoderFeed(d, static_cast<uint8_t>(c), 1000, out);
    KeyDecoderTick(d, 1000 + kEscTimeoutMs, out);
    return out;
}

TEST(TerminfoKeys, TheTerminalsSequencesComeBeforeTheBuiltInTable) {
    // A terminal whose F1 is a CSI sequence the built-in table does not know,
    // and one whose F2 is outside the CSI and SS3 forms.
    const std::vector<TerminalKey> terminal = {{"\x1b[224z", 59}, {"\x1bq", 60}, {"\x1b[A", 80}};
    struct Case {
        const char* name;
        std::string bytes;
        std::string keys;
    };
    for (const Case& c : {
             Case{"the terminal's F1", "\x1b[224z", Ext(59)},
             Case{"the terminal's F2, no CSI", "\x1bq", Ext(60)},
             Case{"the terminal's meaning wins", "\x1b[A", Ext(80)},
             Case{"the built-in table still applies", "\x1bOP\x1b[21~", Ext(59) + Ext(68)},
             Case{"a beginning cut off: ESC and its introducer", "\x1b[", "\x1b["},
             Case{"a lone ESC", "\x1b", "\x1b"},
             Case{"letters around a key", "a\x1b[224zb", "a" + Ext(59) + "b"},
         }) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Decode(terminal, c.bytes), c.keys);
    }
    EXPECT_EQ(Decode({}, "\x1b[224z"), Ext(0));  // without the terminal's entry: unknown
}

}  // namespace
}  // namespace platform
