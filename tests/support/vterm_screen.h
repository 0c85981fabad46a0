// A terminal screen read back cell by cell: bytes go in, cells with PC colours
// come out. libvterm does the interpreting; this wrapper speaks in the door's
// terms (columns and rows from 1, PC colour numbers, code page 437 input).
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <string_view>

struct VTerm;
struct VTermScreen;

namespace support {

struct ScreenPos {
    int col = 1;
    int row = 1;
    bool operator==(const ScreenPos&) const = default;
};
void PrintTo(const ScreenPos& pos, std::ostream* out);

// One cell as the caller sees it. Colours are PC numbers: foreground 0-15
// (8-15 only when the terminal was sent 90-97), background 0-7 (8-15 only
// for 100-107); -1 when the terminal holds a colour outside the 16.
struct ScreenCell {
    std::string text;  // UTF-8; " " for an empty cell
    int fg = 7;
    int bg = 0;
    bool bold = false;
    bool blink = false;
    bool reverse = false;
};

// The foreground as the door means it: the door shows bright colours to
// callers as bold with 30-37, so a bold low colour counts as its bright twin.
int MeantForeground(const ScreenCell& cell);

// ANSI colour index (0-15) to PC colour number (0-15).
int AnsiIndexToPc(int index);

class VtermScreen {
public:
    explicit VtermScreen(int cols = 80, int rows = 25);
    ~VtermScreen();
    VtermScreen(const VtermScreen&) = delete;
    VtermScreen& operator=(const VtermScreen&) = delete;

    int Cols() const { return cols_; }
    int Rows() const { return rows_; }

    // Bytes as UTF-8 text with terminal controls.
    void Feed(std::string_view bytes);
    // Bytes in code page 437: 128-255 become their glyphs, the rest is fed as is.
    void FeedCp437(std::string_view bytes);
    // A caller's stream as the terminal reads it: code page 437 (FeedCp437)
    // unless the terminal is set to UTF-8, when the bytes go in as they are.
    void SetUtf8Stream(bool utf8) { utf8Stream_ = utf8; }
    void FeedStream(std::string_view bytes);

    ScreenCell Cell(int col, int row) const;
    // The whole row as UTF-8, one character per cell, trailing blanks kept.
    std::string RowText(int row) const;
    // First place (top to bottom, left to right) where the text starts on one row.
    std::optional<ScreenPos> Find(std::string_view text) const;
    bool Contains(std::string_view text) const { return Find(text).has_value(); }
    ScreenPos Cursor() const;

    // The screen as text, one line per row, trailing blanks dropped.
    std::string Text() const;

    // What the terminal sent back (answers to device queries), since the last take.
    const std::string& Replies() const { return replies_; }
    std::string TakeReplies();

private:
    static void OnOutput(const char* s, size_t len, void* user);

    int cols_;
    int rows_;
    VTerm* vt_ = nullptr;
    VTermScreen* screen_ = nullptr;
    std::string replies_;
    bool utf8Stream_ = false;
};

}  // namespace support
