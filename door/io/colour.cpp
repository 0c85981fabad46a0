#include "door/io/colour.h"

#include <array>
#include <string>

#include "door/io/door_state.h"
#include "door/io/local_output.h"
#include "door/io/output.h"

namespace door {

namespace {

constexpr int kForeCode[8] = {30, 34, 32, 36, 31, 35, 33, 37};
constexpr int kBackCode[8] = {40, 44, 42, 46, 41, 45, 43, 47};

std::string FG(int c) { return std::to_string(kForeCode[c % 8]); }
std::string BG(int b) { return std::to_string(kBackCode[b % 8]); }

// Bands of foregrounds: 0 plain, 1 bold, 2 blink, 3 bold and blink.
int Band(int c) { return c / 8; }

// What SetForeground and SetColor put in front of the colour code, by the
// band of the new colour (row) and the band the terminal shows (column). A
// prefix that resets ("0;") also resets the background, which then follows.
constexpr const char* kForePrefix[4][4] = {
    {"", "0;", "0;", "0;"},
    {"1;", "", "0;1;", "0;1;"},
    {"5;", "0;5;", "", "0;5;"},
    {"1;5;", "5;", "1;", ""},
};

bool NeedsTail(int row, int col) { return std::string(kForePrefix[row][col]).rfind("0;", 0) == 0; }

}  // namespace

void SetForeground(int c) {
    if (c < 0 || c > 31 || c == Door.CurFore) return;
    if (!Door.LocalScreenOff) LocalSetForeground(c);
    if (Door.LocalMode) {
        Door.CurFore = static_cast<uint8_t>(c);
        return;
    }
    if (c == 7 && Door.CurBack == 0) {
        SendRaw("\x1b[0m");
        Door.CurFore = 7;
        return;
    }
    std::string tail = Door.CurBack == 0 ? "" : ";" + BG(Door.CurBack);
    int row = Band(c), col = Band(Door.CurFore);
    std::string p = std::string(kForePrefix[row][col]) + FG(c);
    if (NeedsTail(row, col)) p += tail;
    SendRaw("\x1b[" + p + "m");
    Door.CurFore = static_cast<uint8_t>(c);
}

void SetBackground(int b) {
    if (b < 0 || b > 7 || b == Door.CurBack) return;
    if (!Door.LocalScreenOff) LocalSetBackground(b);
    Door.CurBack = static_cast<uint8_t>(b);
    if (Door.LocalMode) return;
    if (Door.CurFore == 7 && b == 0)
        SendRaw("\x1b[0m");
    else
        SendRaw("\x1b[" + BG(b) + "m");
}

void SetColor(int f, int b) {
    if (f < 0 || f > 31 || b < 0 || b > 7) return;
    if (f == Door.CurFore && b == Door.CurBack) return;
    if (f == Door.CurFore) {
        SetBackground(b);
        return;
    }
    if (b == Door.CurBack) {
        SetForeground(f);
        return;
    }
    if (!Door.LocalScreenOff) {
        LocalSetForeground(f);
        LocalSetBackground(b);
    }
    if (!Door.LocalMode) {
        if (f == 7 && b == 0) {
            SendRaw("\x1b[0m");
        } else {
            std::string prefix = kForePrefix[Band(f)][Band(Door.CurFore)];
            if (prefix.rfind("0;", 0) == 0 && b == 0)
                SendRaw("\x1b[" + prefix + FG(f) + "m");
            else
                SendRaw("\x1b[" + prefix + FG(f) + ";" + BG(b) + "m");
        }
    }
    Door.CurFore = static_cast<uint8_t>(f);
    Door.CurBack = static_cast<uint8_t>(b);
}

namespace {

// How one base colour shades a text: the colours set before anything is
// sent, the colours of the key letter and of the "] " after it, and one
// colour per quarter (kKeep: the colour stays as it is).
constexpr int kKeep = -1;
struct Shade {
    std::array<int, 2> start;
    int key, close;
    std::array<int, 4> quarters;
};

Shade ShadeFor(int c) {
    if (c == 1) return {{1, kKeep}, 15, 1, {1, 9, 3, 11}};
    if (c < 7) return {{c, kKeep}, 15, c, {c, c + 8, 7, 15}};
    if (c == 11) return {{7, kKeep}, 15, 11, {kKeep, 3, 9, 1}};
    // Below 8 there is no darker twin for the last quarter.
    return {{7, 15}, c, 15, {15, 7, c, c >= 8 ? c - 8 : kKeep}};
}

void Colour(int n) {
    if (n != kKeep) SetColor(n, 0);
}

}  // namespace

void SendShaded(uint8_t key, std::string_view text, int c) {
    if (!text.empty() && text[0] == '~') text.remove_prefix(1);
    size_t len = text.size(), q = len / 4;
    auto part = [&](size_t from, size_t to) {
        from = std::min(from, len);
        to = std::min(to, len);
        return text.substr(from, to > from ? to - from : 0);
    };
    const std::array<std::string_view, 4> quarters = {part(0, q), part(q, 2 * q), part(2 * q, 3 * q + 1),
                                                      part(3 * q + 1, len)};
    const Shade shade = ShadeFor(c);
    for (int n : shade.start) Colour(n);
    if (key) {
        SendText("[");
        Colour(shade.key);
        SendText(std::string(1, static_cast<char>(key)));
        Colour(shade.close);
        SendText("] ");
    }
    for (size_t i = 0; i < quarters.size(); ++i) {
        Colour(shade.quarters[i]);
        SendText(quarters[i]);
    }
}

}  // namespace door
