// The editing of one field's text, without the screen: keys in, the text,
// the cursor and the visible part out. The line editor (edit_line.cpp)
// draws what this gives; the tests drive it from a table of keys.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace setup {

// Extended key codes of the keys that move and erase within the field.
constexpr uint8_t kHomeKey = 71;
constexpr uint8_t kLeftKey = 75;
constexpr uint8_t kRightKey = 77;
constexpr uint8_t kEndKey = 79;
constexpr uint8_t kInsertKey = 82;
constexpr uint8_t kDeleteKey = 83;
constexpr uint8_t kCtrlC = 3;

struct LineEdit {
    std::string text;
    size_t cursor = 0;     // 0 ... text.size()
    size_t first = 0;      // the first character shown: a long value scrolls in its box
    bool insert = false;   // false: typing over, as the block cursor shows
    bool replace = false;  // the next character typed replaces the whole text
};

// The text with the cursor after it, in a box `width` characters wide. With
// `number`, a value already there is replaced by what is typed, as a
// number is filled in afresh.
LineEdit StartEdit(std::string_view initial, int width, bool number);

// One key: a character (key) or an extended key (ext). A character is
// taken only while the text is shorter than the width, or over another
// one; the first character typed into an empty text is upper-cased. False
// for keys that are not editing keys (Enter, Esc, F1 ...).
bool EditKeyPress(LineEdit& e, uint8_t key, uint8_t ext, int width);

// The part of the text the box shows (at most `width` characters), and
// the cursor's place in it (0 ... width).
std::string_view ShownPart(const LineEdit& e, int width);
int ShownCursor(const LineEdit& e);

}  // namespace setup
