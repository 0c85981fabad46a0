#include "setup/line_edit.h"

#include "setup/input.h"

namespace setup {

namespace {

// Keeps the cursor inside the window of `width` characters: the cell after
// the last one counts, as the cursor stands after a full text.
void Scroll(LineEdit& e, int width) {
    const size_t w = static_cast<size_t>(width > 0 ? width : 1);
    // No blank room at the end while there is text before the window.
    if (e.first + w > e.text.size()) e.first = e.text.size() > w ? e.text.size() - w : 0;
    if (e.cursor < e.first) e.first = e.cursor;
    if (e.cursor > e.first + w) e.first = e.cursor - w;
}

void Type(LineEdit& e, uint8_t key, int width) {
    if (e.replace) {
        e.text.clear();
        e.cursor = e.first = 0;
    }
    const size_t w = static_cast<size_t>(width);
    const char ch = static_cast<char>(e.text.empty() ? UpperKey(key) : key);
    if (!e.insert && e.cursor < e.text.size()) {
        e.text[e.cursor++] = ch;
    } else if (e.text.size() < w) {
        e.text.insert(e.cursor++, 1, ch);
    }
}

}  // namespace

LineEdit StartEdit(std::string_view initial, int width, bool number) {
    LineEdit e;
    e.text = std::string(initial);
    e.cursor = e.text.size();
    e.replace = number && !e.text.empty();
    Scroll(e, width);
    return e;
}

bool EditKeyPress(LineEdit& e, uint8_t key, uint8_t ext, int width) {
    bool handled = true;
    if (ext == kLeftKey) {
        if (e.cursor > 0) --e.cursor;
    } else if (ext == kRightKey) {
        if (e.cursor < e.text.size()) ++e.cursor;
    } else if (ext == kHomeKey) {
        e.cursor = 0;
    } else if (ext == kEndKey) {
        e.cursor = e.text.size();
    } else if (ext == kInsertKey) {
        e.insert = !e.insert;
    } else if (ext == kDeleteKey) {
        if (e.cursor < e.text.size()) e.text.erase(e.cursor, 1);
    } else if (ext == 0 && IsBackspace(key)) {
        if (e.cursor > 0) e.text.erase(--e.cursor, 1);
    } else if (ext == 0 && IsTypable(key)) {
        Type(e, key, width);
    } else {
        handled = false;
    }
    if (handled) e.replace = false;
    Scroll(e, width);
    return handled;
}

std::string_view ShownPart(const LineEdit& e, int width) {
    return std::string_view(e.text).substr(std::min(e.first, e.text.size()), static_cast<size_t>(width));
}

int ShownCursor(const LineEdit& e) { return static_cast<int>(e.cursor - e.first); }

}  // namespace setup
