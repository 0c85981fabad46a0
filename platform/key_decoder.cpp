// Escape sequences are collected in KeyDecoder::pending from the ESC on:
// ESC [ (CSI) or ESC O (SS3), parameter bytes 0x30-0x3F, intermediate
// bytes 0x20-0x2F and one final byte 0x40-0x7E, plus the linux console's
// ESC [ [ letter. A complete sequence is looked up as sent, and then in a
// plain form without its modifier parameter, in one table of every
// dialect's sequences.
#include "platform/key_decoder.h"

#include <optional>
#include <string_view>

namespace platform {

namespace {

constexpr KeySequence kKeySequences[] = {
    {"\x1bOP", 59, "xterm"},
    {"\x1bOQ", 60, "xterm"},
    {"\x1bOR", 61, "xterm"},
    {"\x1bOS", 62, "xterm"},
    {"\x1b[11~", 59, "vt220, rxvt"},
    {"\x1b[12~", 60, "vt220, rxvt"},
    {"\x1b[13~", 61, "vt220, rxvt"},
    {"\x1b[14~", 62, "vt220, rxvt"},
    {"\x1b[[A", 59, "linux"},
    {"\x1b[[B", 60, "linux"},
    {"\x1b[[C", 61, "linux"},
    {"\x1b[[D", 62, "linux"},
    {"\x1b[[E", 63, "linux"},
    {"\x1b[15~", 63, "xterm, vt220"},
    {"\x1b[17~", 64, "all"},
    {"\x1b[18~", 65, "all"},
    {"\x1b[19~", 66, "all"},
    {"\x1b[20~", 67, "all"},
    {"\x1b[21~", 68, "all"},
    {"\x1b[23~", 133, "all"},
    {"\x1b[24~", 134, "all"},
    {"\x1b[A", 72, "normal cursor keys"},
    {"\x1b[B", 80, "normal cursor keys"},
    {"\x1b[C", 77, "normal cursor keys"},
    {"\x1b[D", 75, "normal cursor keys"},
    {"\x1bOA", 72, "application cursor keys"},
    {"\x1bOB", 80, "application cursor keys"},
    {"\x1bOC", 77, "application cursor keys"},
    {"\x1bOD", 75, "application cursor keys"},
    {"\x1b[H", 71, "xterm"},
    {"\x1b[F", 79, "xterm"},
    {"\x1bOH", 71, "xterm application mode"},
    {"\x1bOF", 79, "xterm application mode"},
    {"\x1b[1~", 71, "vt220, linux"},
    {"\x1b[4~", 79, "vt220, linux"},
    {"\x1b[7~", 71, "rxvt"},
    {"\x1b[8~", 79, "rxvt"},
    {"\x1b[2~", 82, "all"},
    {"\x1b[3~", 83, "all"},
    {"\x1b[5~", 73, "all"},
    {"\x1b[6~", 81, "all"},
};

constexpr uint8_t kEsc = 27;
constexpr size_t kMaxSequence = 32;

int LookUp(std::string_view seq) {
    for (const KeySequence& k : kKeySequences)
        if (k.bytes == seq) return k.scan;
    return -1;
}

// The scan code of a complete sequence; 0 when it is no key we know.
// Modified keys carry the modifier as a further parameter (ESC [ 1 ; 5 P,
// ESC [ 15 ; 2 ~); they count as the plain key.
uint8_t ScanCodeOf(std::string_view seq) {
    int scan = LookUp(seq);
    if (scan >= 0) return static_cast<uint8_t>(scan);
    if (seq.size() < 3 || seq[2] == '[') return 0;
    std::string_view body = seq.substr(2, seq.size() - 3);
    char final = seq.back();
    for (char c : body)
        if (c < 0x30 || c > 0x3F) return 0;  // private markers and intermediates: not a key
    std::string_view first = body.substr(0, body.find(';'));
    if (final == '~') {
        if (seq[1] != '[' || first.empty()) return 0;
        scan = LookUp("\x1b[" + std::string(first) + "~");
    } else {
        // CSI gives a modified letter key as 1;modifier; SS3 puts the modifier alone.
        if (seq[1] == '[' && !first.empty() && first != "1") return 0;
        std::string letter(1, final);
        scan = LookUp("\x1b[" + letter);
        if (scan < 0) scan = LookUp("\x1bO" + letter);
    }
    return scan < 0 ? 0 : static_cast<uint8_t>(scan);
}

void Extended(std::string& out, uint8_t scan) {
    out += '\0';
    out += static_cast<char>(scan);
}

// Gives up on the pending bytes: a lone ESC is the escape key, ESC and an
// introducer alone are the two keys the terminal sends for Alt-[ or Alt-O,
// and anything longer is a broken sequence, delivered as an unknown key.
void Abandon(KeyDecoder& d, std::string& out) {
    if (d.pending.size() <= 2)
        out += d.pending;
    else
        Extended(out, 0);
    d.pending.clear();
}

// An ordinary byte outside any sequence.
void Plain(KeyDecoder& d, uint8_t byte, int64_t nowMs, std::string& out) {
    if (byte == kEsc) {
        d.pending.assign(1, static_cast<char>(kEsc));
        d.pendingSinceMs = nowMs;
    } else if (byte == 0) {
        Extended(out, 3);  // the PC's Ctrl-@, so that a 0 always starts an extended key
    } else {
        out += static_cast<char>(byte);
    }
}

void Complete(KeyDecoder& d, std::string& out) {
    std::optional<MouseReport> mouse = d.mouseReports ? ParseSgrMouse(d.pending) : std::nullopt;
    if (mouse)
        d.mouse.push_back(*mouse);
    else
        Extended(out, ScanCodeOf(d.pending));
    d.pending.clear();
}

// The normal mouse form: ESC [ M and three raw bytes, any values.
bool NormalMouseByte(KeyDecoder& d, uint8_t byte, int64_t nowMs) {
    if (!d.mouseReports || d.pending.size() < 3 || d.pending.compare(0, 3, "\x1b[M") != 0) return false;
    d.pending += static_cast<char>(byte);
    d.pendingSinceMs = nowMs;
    if (d.pending.size() == 6) {
        auto at = [&](size_t i) { return static_cast<uint8_t>(d.pending[i]); };
        d.mouse.push_back(NormalMouse(at(3), at(4), at(5)));
        d.pending.clear();
    }
    return true;
}

// The terminal's own sequences: one completed is its key; a beginning of
// one is collected. False when the byte continues none of them.
bool TerminalKeyByte(KeyDecoder& d, uint8_t byte, int64_t nowMs, std::string& out) {
    if (d.terminal.empty()) return false;
    std::string next = d.pending + static_cast<char>(byte);
    bool begun = false;
    for (const TerminalKey& k : d.terminal) {
        if (k.bytes == next) {
            d.pending.clear();
            Extended(out, k.scan);
            return true;
        }
        if (k.bytes.size() > next.size() && k.bytes.compare(0, next.size(), next) == 0) begun = true;
    }
    if (!begun) return false;
    d.pending = std::move(next);
    d.pendingSinceMs = nowMs;
    return true;
}

}  // namespace

std::span<const KeySequence> KeySequences() { return kKeySequences; }

void KeyDecoderFeed(KeyDecoder& d, uint8_t byte, int64_t nowMs, std::string& out) {
    KeyDecoderTick(d, nowMs, out);
    if (d.pending.empty()) {
        Plain(d, byte, nowMs, out);
        return;
    }
    if (NormalMouseByte(d, byte, nowMs)) return;
    const std::string& p = d.pending;
    if (d.mouseReports && p == "\x1b[" && byte == 'M') {
        d.pending += 'M';
        d.pendingSinceMs = nowMs;
        return;
    }
    if (TerminalKeyByte(d, byte, nowMs, out)) return;
    if (p.size() == 1) {
        if (byte == '[' || byte == 'O') {
            d.pending += static_cast<char>(byte);
            d.pendingSinceMs = nowMs;
        } else {
            out += static_cast<char>(kEsc);
            Plain(d, byte, nowMs, out);
        }
        return;
    }
    if (p == "\x1b[[" && byte >= 0x40 && byte <= 0x7E) {  // linux console F1-F5
        d.pending += static_cast<char>(byte);
        Complete(d, out);
        return;
    }
    if (p == "\x1b[" && byte == '[') {
        d.pending += '[';
        d.pendingSinceMs = nowMs;
        return;
    }
    if (byte >= 0x40 && byte <= 0x7E) {
        d.pending += static_cast<char>(byte);
        Complete(d, out);
    } else if (byte >= 0x20 && byte <= 0x3F && p != "\x1b[[" && p.size() < kMaxSequence) {
        d.pending += static_cast<char>(byte);
        d.pendingSinceMs = nowMs;
    } else {
        Abandon(d, out);
        Plain(d, byte, nowMs, out);
    }
}

void KeyDecoderTick(KeyDecoder& d, int64_t nowMs, std::string& out) {
    if (!d.pending.empty() && nowMs - d.pendingSinceMs >= kEscTimeoutMs) Abandon(d, out);
}

}  // namespace platform
