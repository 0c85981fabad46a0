// The local ANSI interpreter. Bytes arrive one at a time: an escape byte
// opens a sequence, whose bytes after the escape are collected in SeqBuffer
// until a byte of the final set closes it; that last byte decides how the
// sequence is acted on. Form feed and tab act at once, even in the middle
// of a sequence. Colours go through the local colour setters so that the
// status line can put them back after drawing.
#include "door/io/local_ansi.h"

#include <array>
#include <cstddef>

#include "door/io/output.h"
#include "door/io/colour.h"
#include "platform/screen.h"

namespace door {

LocalAnsiState LocalAnsi;

namespace {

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

platform::Screen& Local() { return platform::LocalScreen(); }

bool IsFinal(uint8_t b) {
    switch (b) {
    case 'A':
    case 'B':
    case 'C':
    case 'D':
    case 'H':
    case 'J':
    case 'K':
    case 'f':
    case 'k':
    case 'm':
    case 's':
    case 'u':
    case kEchoFinal: return true;
    default: return false;
    }
}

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
void CursorUp(int n) {
    platform::Screen& s = Local();
    if (s.row - n > 0) s.row -= n;
}

void CursorDown(int n) {
    platform::Screen& s = Local();
    if (s.row + n <= platform::kScreenRows) s.row += n;
}

void CursorRight(int n) {
    platform::Screen& s = Local();
    if (s.col + n <= platform::kScreenCols) s.col += n;
}

void CursorLeft(int n) {
    platform::Screen& s = Local();
    if (s.col - n > 0) s.col -= n;
}

// ESC[row;columnH: the column sits one separator after the row's digits.
void CursorPosition(const std::string& seq) {
    SeqNumber row = ReadNumber(seq, 2);
    std::size_t colPos = 3 + static_cast<std::size_t>(row.digits);
    int column = 1;
    if (colPos < seq.size()) {
        SeqNumber col = ReadNumber(seq, colPos);
        if (col.digits) column = col.value;
    }
    platform::ScreenGotoXY(Local(), column, row.digits ? row.value : 1);
}

void ColourForeground(int index) {
    LocalAnsiState& a = LocalAnsi;
    int colour = a.Bold ? BrightColour[index] : NormalColour[index];
    if (a.Blink) colour += kBlinkBit;
    LocalSetForeground(colour);
}

void ActOnRendition(int v) {
    LocalAnsiState& a = LocalAnsi;
    if (v == 0) {
        a.ResetSeen = a.AttrSeen = true;
        a.Bold = a.Blink = false;
    } else if (v == 1) {
        a.Bold = true;
    } else if (v == 2) {
        platform::ScreenClearWindow(Local());
        a.AttrSeen = true;
    } else if (v == 5) {
        a.Blink = true;
        a.AttrSeen = true;
    } else if (v >= 30 && v <= 37) {
        a.AttrSeen = a.ForeGiven = true;
        a.ForeIndex = v - 30;
        ColourForeground(a.ForeIndex);
    } else if (v >= 40 && v <= 47) {
        a.AttrSeen = a.BackGiven = true;
        LocalSetBackground(NormalColour[v - 40]);
    }
}

// ESC[...m and ESC[...J. A colour takes Bold and Blink as they are when it
// is read, so a bold given after the colour comes too late for it.
void SelectRendition(const std::string& seq) {
    LocalAnsiState& a = LocalAnsi;
    std::size_t beforeFinal = seq.size() - 1;
    std::size_t pos = 2;
    while (pos <= beforeFinal) {
        SeqNumber n = ReadNumber(seq, pos);
        if (!n.digits) {
            ++pos;
            continue;
        }
        ActOnRendition(n.value);
        pos += static_cast<std::size_t>(n.digits) + 1;
    }

    if (a.ResetSeen) {
        if (!a.ForeGiven && !a.BackGiven) {
            LocalSetForeground(kLightGrey);
            LocalSetBackground(kBlack);
            a.ForeIndex = 7;
        }
        if (a.BackGiven && !a.ForeGiven) {
            LocalSetForeground(kLightGrey);
            a.ForeIndex = 7;
        }
        if (a.Bold && !a.ForeGiven) LocalSetForeground(BrightColour[a.ForeIndex]);
        if (a.Blink && !a.ForeGiven) LocalSetForeground(NormalColour[a.ForeIndex] + kBlinkBit);
        if (a.Blink && a.Bold && !a.ForeGiven) LocalSetForeground(BrightColour[a.ForeIndex] + kBlinkBit);
        if (a.ForeGiven && !a.BackGiven) LocalSetBackground(kBlack);
    }
    if (!a.AttrSeen) LocalSetForeground(BrightColour[a.ForeIndex]);
    if (a.Bold && !a.ForeGiven) LocalSetForeground(BrightColour[a.ForeIndex]);
    a.ResetSeen = a.AttrSeen = a.ForeGiven = a.BackGiven = false;
}

void SaveCursor() {
    const platform::Screen& s = Local();
    LocalAnsi.SavedColumn = s.col;
    LocalAnsi.SavedRow = s.row;
}

// Nothing saved yet means column and row 0, which is no place to go.
void RestoreCursor() {
    platform::Screen& s = Local();
    int col = LocalAnsi.SavedColumn, row = LocalAnsi.SavedRow;
    if (col < 1 || col > platform::kScreenCols || row < 1 || row > platform::kScreenRows) return;
    s.col = col;
    s.row = row;
}

// A sequence ended by 14 is shown as text: the sysop sees what arrived.
void EchoSequence(const std::string& seq) {
    platform::Screen& s = Local();
    platform::ScreenWrite(s, seq);
    platform::ScreenWrite(s, "\r\n");
}

void Interpret(const std::string& seq) {
    switch (static_cast<uint8_t>(seq.back())) {
    case 'A': CursorUp(CountOrOne(seq)); break;
    case 'B': CursorDown(CountOrOne(seq)); break;
    case 'C': CursorRight(CountOrOne(seq)); break;
    case 'D': CursorLeft(CountOrOne(seq)); break;
    case 'H':
    case 'f': CursorPosition(seq); break;
    case 'J':
    case 'm': SelectRendition(seq); break;
    case 'K':
    case 'k': platform::ScreenClearToEol(Local()); break;
    case 's': SaveCursor(); break;
    case 'u': RestoreCursor(); break;
    case kEchoFinal: EchoSequence(seq); break;
    default: break;
    }
}

// Tab stops are at columns 8, 16, 24, ...; at least one blank is written.
void Tab() {
    platform::Screen& s = Local();
    platform::ScreenPutChar(s, ' ');
    while (s.col % 8 != 0) platform::ScreenPutChar(s, ' ');
}

void DropSequence() {
    LocalAnsi.InEscape = false;
    LocalAnsi.SeqBuffer.clear();
}

}  // namespace

void LocalAnsiReset() { LocalAnsi = LocalAnsiState{}; }

void LocalAnsiWrite(std::string_view text) {
    for (char c : text) LocalAnsiWriteChar(static_cast<uint8_t>(c));
}

void LocalAnsiWriteChar(uint8_t byte) {
    LocalAnsiState& a = LocalAnsi;
    platform::Screen& s = Local();
    if (byte == kFormFeed) {
        platform::ScreenClearWindow(s);
        return;
    }
    if (byte == kTab) {
        Tab();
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
        DropSequence();
        platform::ScreenPutChar(s, kEscape);
        return;
    }
    a.JustSawEsc = false;
    if (a.SeqBuffer.size() >= kSeqMax) {
        // No real sequence is this long; what came so far is dropped, and
        // the bytes after this one are drawn as text again.
        DropSequence();
        return;
    }
    a.SeqBuffer += static_cast<char>(byte);
    if (byte == kReturn) {
        // The line ended inside a sequence: drop it so that its bytes do not
        // spoil the next one.
        DropSequence();
        return;
    }
    if (IsFinal(byte)) {
        a.InEscape = false;
        Interpret(a.SeqBuffer);
        a.SeqBuffer.clear();
    }
}

}  // namespace door
