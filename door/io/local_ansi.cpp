// The local ANSI interpreter. Bytes arrive one at a time: an escape byte
// opens a sequence, whose bytes after the escape are collected in SeqBuffer
// until a byte of the final set closes it; that last byte decides how the
// sequence is acted on. Form feed and tab act at once, even in the middle
// of a sequence. The interpreter is one step over its state, the screen, the
// pen (the local colours) and a byte; the door's wrapper hands it the local
// screen and the door's local colours, which the status line puts back
// after drawing.
#include "door/io/local_ansi.h"

#include <array>
#include <cstddef>

#include "door/io/door_state.h"
#include "format/pc_colours.h"
#include "platform/screen.h"

namespace door {

LocalAnsiState LocalAnsi;

namespace {

using enum format::PcColour;

constexpr uint8_t kTab = 9;
constexpr uint8_t kFormFeed = 12;
constexpr uint8_t kReturn = 13;
constexpr uint8_t kEchoFinal = 14;
constexpr uint8_t kEscape = 27;
constexpr std::size_t kSeqMax = 255;
constexpr int kBlinkBit = 128;

// PC colours for the ANSI colour indexes black, red, green, yellow, blue,
// magenta, cyan, white.
constexpr std::array<int, 8> NormalColour{0, 4, 2, 6, 1, 5, 3, 7};
constexpr std::array<int, 8> BrightColour{8, 12, 10, 14, 9, 13, 11, 15};

// What one step works on.
struct Interp {
    LocalAnsiState& a;
    platform::Screen& s;
    LocalPen& pen;

    void Fore(int colour) {
        pen.fore = static_cast<uint8_t>(colour);
        if (pen.colour) platform::ScreenSetForeground(s, colour);
    }
    void Back(int colour) {
        pen.back = static_cast<uint8_t>(colour);
        if (pen.colour) platform::ScreenSetBackground(s, colour);
    }
};

// Positions in a sequence count from 1, which is the "[".
bool DigitAt(const std::string& seq, std::size_t pos) {
    return pos >= 1 && pos <= seq.size() && seq[pos - 1] >= '0' && seq[pos - 1] <= '9';
}

struct SeqNumber {
    int value = 0;
    int digits = 0;  // 0 when the number is absent
};

// A number is one or two digits; a third digit begins the next number.
SeqNumber ReadNumber(const std::string& seq, std::size_t pos) {
    SeqNumber n;
    if (!DigitAt(seq, pos)) return n;
    n.value = seq[pos - 1] - '0';
    n.digits = 1;
    if (DigitAt(seq, pos + 1)) {
        n.value = n.value * 10 + (seq[pos] - '0');
        n.digits = 2;
    }
    return n;
}

int CountOrOne(const std::string& seq) {
    SeqNumber n = ReadNumber(seq, 2);
    return n.digits ? n.value : 1;
}

// Relative moves that would leave the screen are ignored, not clamped.
void CursorUp(Interp& in, const std::string& seq) {
    int n = CountOrOne(seq);
    if (in.s.row - n > 0) in.s.row -= n;
}

void CursorDown(Interp& in, const std::string& seq) {
    int n = CountOrOne(seq);
    if (in.s.row + n <= platform::kScreenRows) in.s.row += n;
}

void CursorRight(Interp& in, const std::string& seq) {
    int n = CountOrOne(seq);
    if (in.s.col + n <= platform::kScreenCols) in.s.col += n;
}

void CursorLeft(Interp& in, const std::string& seq) {
    int n = CountOrOne(seq);
    if (in.s.col - n > 0) in.s.col -= n;
}

// ESC[row;columnH: the column sits one separator after the row's digits.
void CursorPosition(Interp& in, const std::string& seq) {
    SeqNumber row = ReadNumber(seq, 2);
    std::size_t colPos = 3 + static_cast<std::size_t>(row.digits);
    int column = 1;
    if (colPos < seq.size()) {
        SeqNumber col = ReadNumber(seq, colPos);
        if (col.digits) column = col.value;
    }
    platform::ScreenGotoXY(in.s, column, row.digits ? row.value : 1);
}

void ColourForeground(Interp& in, int index) {
    int colour = in.a.Bold ? BrightColour[index] : NormalColour[index];
    if (in.a.Blink) colour += kBlinkBit;
    in.Fore(colour);
}

void ActOnRendition(Interp& in, int v) {
    LocalAnsiState& a = in.a;
    if (v == 0) {
        a.ResetSeen = a.AttrSeen = true;
        a.Bold = a.Blink = false;
    } else if (v == 1) {
        a.Bold = true;
    } else if (v == 2) {
        platform::ScreenClearWindow(in.s);
        a.AttrSeen = true;
    } else if (v == 5) {
        a.Blink = true;
        a.AttrSeen = true;
    } else if (v >= 30 && v <= 37) {
        a.AttrSeen = a.ForeGiven = true;
        a.ForeIndex = v - 30;
        ColourForeground(in, a.ForeIndex);
    } else if (v >= 40 && v <= 47) {
        a.AttrSeen = a.BackGiven = true;
        in.Back(NormalColour[v - 40]);
    }
}

// ESC[...m and ESC[...J. A colour takes Bold and Blink as they are when it
// is read, so a bold given after the colour comes too late for it.
void SelectRendition(Interp& in, const std::string& seq) {
    LocalAnsiState& a = in.a;
    std::size_t beforeFinal = seq.size() - 1;
    std::size_t pos = 2;
    while (pos <= beforeFinal) {
        SeqNumber n = ReadNumber(seq, pos);
        if (!n.digits) {
            ++pos;
            continue;
        }
        ActOnRendition(in, n.value);
        pos += static_cast<std::size_t>(n.digits) + 1;
    }

    if (a.ResetSeen) {
        if (!a.ForeGiven && !a.BackGiven) {
            in.Fore(kLightGrey);
            in.Back(kBlack);
            a.ForeIndex = 7;
        }
        if (a.BackGiven && !a.ForeGiven) {
            in.Fore(kLightGrey);
            a.ForeIndex = 7;
        }
        if (a.Bold && !a.ForeGiven) in.Fore(BrightColour[a.ForeIndex]);
        if (a.Blink && !a.ForeGiven) in.Fore(NormalColour[a.ForeIndex] + kBlinkBit);
        if (a.Blink && a.Bold && !a.ForeGiven) in.Fore(BrightColour[a.ForeIndex] + kBlinkBit);
        if (a.ForeGiven && !a.BackGiven) in.Back(kBlack);
    }
    if (!a.AttrSeen) in.Fore(BrightColour[a.ForeIndex]);
    if (a.Bold && !a.ForeGiven) in.Fore(BrightColour[a.ForeIndex]);
    a.ResetSeen = a.AttrSeen = a.ForeGiven = a.BackGiven = false;
}

void ClearToEol(Interp& in, const std::string&) { platform::ScreenClearToEol(in.s); }

void SaveCursor(Interp& in, const std::string&) {
    in.a.SavedColumn = in.s.col;
    in.a.SavedRow = in.s.row;
}

// Nothing saved yet means column and row 0, which is no place to go.
void RestoreCursor(Interp& in, const std::string&) {
    int col = in.a.SavedColumn, row = in.a.SavedRow;
    if (col < 1 || col > platform::kScreenCols || row < 1 || row > platform::kScreenRows) return;
    in.s.col = col;
    in.s.row = row;
}

// A sequence ended by 14 is shown as text: the sysop sees what arrived.
void EchoSequence(Interp& in, const std::string& seq) {
    platform::ScreenWrite(in.s, seq);
    platform::ScreenWrite(in.s, "\r\n");
}

// The bytes that end a sequence, and what each does.
struct FinalByte {
    uint8_t byte;
    void (*act)(Interp& in, const std::string& seq);
};
// clang-format off
constexpr std::array<FinalByte, 13> kFinals{{
    {'A', CursorUp},
    {'B', CursorDown},
    {'C', CursorRight},
    {'D', CursorLeft},
    {'H', CursorPosition},
    {'f', CursorPosition},
    {'J', SelectRendition},
    {'m', SelectRendition},
    {'K', ClearToEol},
    {'k', ClearToEol},
    {'s', SaveCursor},
    {'u', RestoreCursor},
    {kEchoFinal, EchoSequence},
}};
// clang-format on

const FinalByte* FinalFor(uint8_t b) {
    for (const FinalByte& f : kFinals)
        if (f.byte == b) return &f;
    return nullptr;
}

// Tab stops are at columns 8, 16, 24, ...; at least one blank is written.
void Tab(platform::Screen& s) {
    platform::ScreenPutChar(s, ' ');
    while (s.col % 8 != 0) platform::ScreenPutChar(s, ' ');
}

void DropSequence(LocalAnsiState& a) {
    a.InEscape = false;
    a.SeqBuffer.clear();
}

}  // namespace

void LocalAnsiStep(LocalAnsiState& a, platform::Screen& s, LocalPen& pen, uint8_t byte) {
    if (byte == kFormFeed) {
        platform::ScreenClearWindow(s);
        return;
    }
    if (byte == kTab) {
        Tab(s);
        return;
    }
    if (byte == kEscape) {
        a.InEscape = a.JustSawEsc = true;
        return;
    }
    if (!a.InEscape) {
        platform::ScreenPutChar(s, byte);
        return;
    }
    if (a.JustSawEsc && byte != '[') {
        // Not a sequence after all: show the escape, lose the byte after it.
        a.Bold = a.Blink = false;
        a.JustSawEsc = false;
        DropSequence(a);
        platform::ScreenPutChar(s, kEscape);
        return;
    }
    a.JustSawEsc = false;
    if (a.SeqBuffer.size() >= kSeqMax) {
        // No real sequence is this long; what came so far is dropped, and
        // the bytes after this one are drawn as text again.
        DropSequence(a);
        return;
    }
    a.SeqBuffer += static_cast<char>(byte);
    if (byte == kReturn) {
        // The line ended inside a sequence: drop it so that its bytes do not
        // spoil the next one.
        DropSequence(a);
        return;
    }
    if (const FinalByte* final = FinalFor(byte)) {
        a.InEscape = false;
        Interp in{a, s, pen};
        final->act(in, a.SeqBuffer);
        a.SeqBuffer.clear();
    }
}

void LocalAnsiReset() { LocalAnsi = LocalAnsiState{}; }

void LocalAnsiWrite(std::string_view text) {
    for (char c : text) LocalAnsiWriteChar(static_cast<uint8_t>(c));
}

void LocalAnsiWriteChar(uint8_t byte) {
    // The door's local colours are the pen: the status line puts them back
    // after drawing.
    LocalPen pen{Door.LocalColour, Door.LocalFore, Door.LocalBack};
    LocalAnsiStep(LocalAnsi, platform::LocalScreen(), pen, byte);
    Door.LocalFore = pen.fore;
    Door.LocalBack = pen.back;
}

}  // namespace door
