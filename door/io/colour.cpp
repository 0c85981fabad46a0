#include "door/io/colour.h"

#include <string>

#include "door/io/door_state.h"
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

void SendShaded(uint8_t key, std::string_view text, int c) {
    if (!text.empty() && text[0] == '~') text.remove_prefix(1);
    size_t len = text.size(), q = len / 4;
    auto part = [&](size_t from, size_t to) {
        from = std::min(from, len);
        to = std::min(to, len);
        return text.substr(from, to > from ? to - from : 0);
    };
    std::string_view a = part(0, q), b = part(q, 2 * q), cq = part(2 * q, 3 * q + 1),
                     d = part(3 * q + 1, len);
    std::string keyText(1, static_cast<char>(key));
    auto colour = [](int n) { SetColor(n, 0); };

    if (c == 1) {
        colour(1);
        if (key) {
            SendText("[");
            colour(15);
            SendText(keyText);
            colour(1);
            SendText("] ");
        }
        colour(1);
        SendText(a);
        colour(9);
        SendText(b);
        colour(3);
        SendText(cq);
        colour(11);
        SendText(d);
    } else if (c < 7) {
        colour(c);
        if (key) {
            SendText("[");
            colour(15);
            SendText(keyText);
            colour(c);
            SendText("] ");
        }
        colour(c);
        SendText(a);
        colour(c + 8);
        SendText(b);
        colour(7);
        SendText(cq);
        colour(15);
        SendText(d);
    } else if (c == 11) {
        colour(7);
        if (key) {
            SendText("[");
            colour(15);
            SendText(keyText);
            colour(11);
            SendText("] ");
        }
        SendText(a);
        colour(3);
        SendText(b);
        colour(9);
        SendText(cq);
        colour(1);
        SendText(d);
    } else {
        colour(7);
        colour(15);
        if (key) {
            SendText("[");
            colour(c);
            SendText(keyText);
            colour(15);
            SendText("] ");
        }
        colour(15);
        SendText(a);
        colour(7);
        SendText(b);
        colour(c);
        SendText(cq);
        if (c >= 8) colour(c - 8);
        SendText(d);
    }
}

}  // namespace door
