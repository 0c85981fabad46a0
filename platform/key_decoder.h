// Turns the bytes a terminal sends for keys into PC keyboard codes: an
// ordinary key is its byte; an extended key is 0 followed by its scan code.
// F1-F10 give scan codes 59-68; the other cursor and function keys give
// other scan codes (arrows 72, 80, 75, 77; Home 71, End 79, PgUp 73,
// PgDn 81, Ins 82, Del 83, F11 133, F12 134); an unknown escape sequence
// gives scan code 0. A lone ESC is the escape key: it is delivered when
// no further byte follows within the ESC timeout, or when the next byte
// cannot continue a sequence (that byte then counts on its own). A
// sequence cut off by the timeout gives ESC and its introducer when
// nothing more came (Alt-[ and Alt-O send just that), else scan code 0.
// A 0 byte (Ctrl-@) gives 0, 3 as on the PC. Time is an input, so tests
// decide exactly when an ESC stands alone.
//
// With mouseReports on (a full-screen program asked the terminal for them),
// xterm mouse reports are taken out of the key stream into `mouse`: the SGR
// form ESC [ < b ; x ; y M (press) or m (release), and the normal form
// ESC [ M followed by three bytes. With it off they are unknown sequences,
// as before.
//
// The terminal's own sequences (`terminal`, from terminfo) come first: a
// sequence that is one of them is that key, also when the built-in table
// knows it otherwise or it does not follow the CSI and SS3 forms.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/mouse_report.h"

namespace platform {

constexpr int64_t kEscTimeoutMs = 50;

// One terminal key sequence and the scan code it stands for.
struct KeySequence {
    std::string_view bytes;
    uint8_t scan;
    const char* terminal;  // who sends it
};

// Every dialect's sequences the decoder knows, in one table.
std::span<const KeySequence> KeySequences();

// A sequence the terminal in use sends, from its terminfo entry; these are
// looked up before the built-in table.
struct TerminalKey {
    std::string bytes;
    uint8_t scan;
};

struct KeyDecoder {
    std::string pending;             // bytes of an escape sequence not yet complete
    int64_t pendingSinceMs = 0;      // when the last byte of pending arrived
    bool mouseReports = false;       // decode mouse reports (see above)
    std::vector<MouseReport> mouse;  // decoded reports not yet taken

    // The terminal's own sequences; empty: the built-in table alone.
    std::vector<TerminalKey> terminal;
};

// Feeds one byte received at `nowMs`; appends decoded key bytes to out.
void KeyDecoderFeed(KeyDecoder& d, uint8_t byte, int64_t nowMs, std::string& out);

// Called when no byte arrived; completes a lone ESC once the timeout passed.
void KeyDecoderTick(KeyDecoder& d, int64_t nowMs, std::string& out);

}  // namespace platform
