#include "platform/key_decoder.h"

#include <gtest/gtest.h>

#include <vector>

namespace platform {
namespace {

// Bytes arriving at one moment (a tick when empty) and the key bytes that come out then.
struct Step {
    std::string bytes;
    int64_t atMs;
    std::string keys;
};

struct DecoderCase {
    const char* name;
    std::vector<Step> steps;
};

std::string Ext(int scan) { return std::string(1, '\0') + static_cast<char>(scan); }

void RunStep(KeyDecoder& d, const Step& step, std::string& out) {
    if (step.bytes.empty()) KeyDecoderTick(d, step.atMs, out);
    for (char c : step.bytes) KeyDecoderFeed(d, static_cast<uint8_t>(c), step.atMs, out);
}

TEST(KeyDecoder, CasesStepByStep) {
    const std::string esc = "\x1b";
    const DecoderCase cases[] = {
        {"plain bytes", {{"abc", 0, "abc"}}},
        {"return, ctrl-c and DEL pass unchanged", {{"\r\x03\x7f", 0, "\r\x03\x7f"}}},
        {"a 0 byte is ctrl-@, 0 then 3", {{std::string(1, '\0'), 0, Ext(3)}}},
        {"high bytes pass unchanged", {{"\x80\xff", 0, "\x80\xff"}}},
        {"lone ESC only after the timeout",
         {{esc, 100, ""}, {"", 120, ""}, {"", 149, ""}, {"", 150, esc}, {"", 400, ""}}},
        {"ESC followed by a letter", {{esc + "a", 0, esc + "a"}}},
        {"ESC followed by a letter too late", {{esc, 0, ""}, {"a", 200, esc + "a"}}},
        {"ESC, then [A too late for a sequence", {{esc, 0, ""}, {"[A", 200, esc + "[A"}}},
        {"ESC then return", {{esc + "\r", 0, esc + "\r"}}},
        {"two ESCs", {{esc + esc, 0, esc}, {"", 60, esc}}},
        {"ESC [ alone is Alt-[", {{esc + "[", 0, ""}, {"", 50, esc + "["}}},
        {"ESC O alone is Alt-O", {{esc + "O", 0, ""}, {"", 50, esc + "O"}}},
        {"a sequence cut off after its parameters", {{esc + "[1", 0, ""}, {"", 50, Ext(0)}}},
        {"sequence split across feeds",
         {{esc, 0, ""}, {"[", 10, ""}, {"1", 20, ""}, {"5", 30, ""}, {"~", 40, Ext(63)}}},
        {"the timeout counts from the last byte",
         {{esc, 0, ""}, {"[", 40, ""}, {"", 80, ""}, {"A", 85, Ext(72)}}},
        {"text right after a sequence", {{esc + "[Ahi", 0, Ext(72) + "hi"}}},
        {"unknown CSI is dropped as scan code 0", {{esc + "[Zq", 0, Ext(0) + "q"}}},
        {"unknown tilde key", {{esc + "[99~", 0, Ext(0)}}},
        {"private CSI", {{esc + "[?1;2c", 0, Ext(0)}}},
        {"SGR mouse report", {{esc + "[<0;10;5M", 0, Ext(0)}}},
        {"unknown SS3", {{esc + "Ox", 0, Ext(0)}}},
        {"unknown linux console key", {{esc + "[[Z", 0, Ext(0)}}},
        {"a new ESC breaks a sequence", {{esc + "[1" + esc, 0, Ext(0)}, {"", 50, esc}}},
        {"a control byte breaks a sequence", {{esc + "[1\r", 0, Ext(0) + "\r"}}},
        {"ESC [ then a new ESC", {{esc + "[" + esc + "OP", 0, esc + "[" + Ext(59)}}},
        {"F1 with shift", {{esc + "[1;2P", 0, Ext(59)}}},
        {"F5 with ctrl", {{esc + "[15;5~", 0, Ext(63)}}},
        {"up with ctrl", {{esc + "[1;5A", 0, Ext(72)}}},
        {"home with alt", {{esc + "[1;3H", 0, Ext(71)}}},
        {"old xterm modified F1", {{esc + "O2P", 0, Ext(59)}}},
        {"a parameter that is no modifier", {{esc + "[2A", 0, Ext(0)}}},
        {"endless parameters are cut off",
         {{esc + "[" + std::string(40, '1'), 0, Ext(0) + std::string(10, '1')}}},
    };
    for (const DecoderCase& c : cases) {
        KeyDecoder d;
        for (size_t i = 0; i < c.steps.size(); ++i) {
            std::string out;
            RunStep(d, c.steps[i], out);
            EXPECT_EQ(out, c.steps[i].keys) << c.name << ", step " << i;
        }
    }
}

// Feeds a sequence at once and byte by byte (each byte just inside the
// ESC timeout); both must give the one extended key.
void ExpectKey(std::string_view sequence, int scan) {
    KeyDecoder whole;
    std::string out;
    for (char ch : sequence) KeyDecoderFeed(whole, static_cast<uint8_t>(ch), 1000, out);
    EXPECT_EQ(out, Ext(scan)) << sequence.substr(1);

    KeyDecoder split;
    out.clear();
    int64_t t = 1000;
    for (char ch : sequence) {
        KeyDecoderTick(split, t, out);
        KeyDecoderFeed(split, static_cast<uint8_t>(ch), t, out);
        t += kEscTimeoutMs - 1;
    }
    KeyDecoderTick(split, t + kEscTimeoutMs, out);
    EXPECT_EQ(out, Ext(scan)) << sequence.substr(1) << " byte by byte";
}

// Every sequence of the decoder's table, whole and byte by byte.
TEST(KeyDecoder, EveryDialectsKeys) {
    for (const KeySequence& k : KeySequences()) ExpectKey(k.bytes, k.scan);
}

// What the platform's own rules fix, apart from the table: an xterm's F1 to
// F10 are the PC's scan codes 59 to 68.
TEST(KeyDecoder, XtermFunctionKeysAreScanCodes59To68) {
    const char* const xterm[] = {"\x1bOP",   "\x1bOQ",   "\x1bOR",   "\x1bOS",   "\x1b[15~",
                                 "\x1b[17~", "\x1b[18~", "\x1b[19~", "\x1b[20~", "\x1b[21~"};
    for (int n = 0; n < 10; ++n) ExpectKey(xterm[n], 59 + n);
}

}  // namespace
}  // namespace platform
