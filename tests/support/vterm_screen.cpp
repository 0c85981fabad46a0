#include "tests/support/vterm_screen.h"

#include <vterm.h>

#include <cstdint>
#include <stdexcept>
#include <vector>

#include "platform/cp437.h"

namespace support {

namespace {

constexpr uint32_t kWideTail = 0xFFFFFFFFu;  // the cell after a double-width glyph

// A terminal's own default colour reads as the PC's light grey on black.
int PcColour(const VTermColor& colour, bool foreground) {
    if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&colour) : VTERM_COLOR_IS_DEFAULT_BG(&colour)) {
        return foreground ? 7 : 0;
    }
    if (VTERM_COLOR_IS_INDEXED(&colour)) return AnsiIndexToPc(colour.indexed.idx);
    return -1;
}

// The cells of one row as UTF-8 texts, one per column.
std::vector<std::string> RowCells(VTermScreen* screen, int cols, int row) {
    std::vector<std::string> cells;
    cells.reserve(cols);
    for (int col = 0; col < cols; ++col) {
        VTermScreenCell cell{};
        vterm_screen_get_cell(screen, VTermPos{row, col}, &cell);
        std::string text;
        if (cell.chars[0] == kWideTail) {
            // Covered by the glyph to its left; it has no text of its own.
        } else if (cell.chars[0] == 0) {
            text = " ";
        } else {
            for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i] != 0; ++i) {
                text += platform::Utf8(cell.chars[i]);
            }
        }
        cells.push_back(std::move(text));
    }
    return cells;
}

}  // namespace

void PrintTo(const ScreenPos& pos, std::ostream* out) {
    *out << "(col " << pos.col << ", row " << pos.row << ")";
}

int AnsiIndexToPc(int index) {
    static constexpr int kLow[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    if (index < 0 || index > 15) return -1;
    return kLow[index & 7] + (index & 8);
}

int MeantForeground(const ScreenCell& cell) {
    if (cell.bold && cell.fg >= 0 && cell.fg < 8) return cell.fg + 8;
    return cell.fg;
}

VtermScreen::VtermScreen(int cols, int rows) : cols_(cols), rows_(rows) {
    vt_ = vterm_new(rows, cols);
    if (vt_ == nullptr) throw std::runtime_error("vterm_new failed");
    vterm_set_utf8(vt_, 1);
    vterm_output_set_callback(vt_, &VtermScreen::OnOutput, this);
    screen_ = vterm_obtain_screen(vt_);
    vterm_screen_reset(screen_, 1);
}

VtermScreen::~VtermScreen() { vterm_free(vt_); }

void VtermScreen::OnOutput(const char* s, size_t len, void* user) {
    static_cast<VtermScreen*>(user)->replies_.append(s, len);
}

void VtermScreen::Feed(std::string_view bytes) {
    if (bytes.empty()) return;
    vterm_input_write(vt_, bytes.data(), bytes.size());
    vterm_screen_flush_damage(screen_);
}

void VtermScreen::FeedCp437(std::string_view bytes) {
    std::string utf8;
    utf8.reserve(bytes.size() * 2);
    for (char c : bytes) {
        const auto byte = static_cast<uint8_t>(c);
        if (byte < 128) {
            utf8 += c;
        } else {
            utf8 += platform::Utf8(platform::Cp437ToUnicode(byte));
        }
    }
    Feed(utf8);
}

void VtermScreen::FeedStream(std::string_view bytes) {
    if (utf8Stream_)
        Feed(bytes);
    else
        FeedCp437(bytes);
}

ScreenCell VtermScreen::Cell(int col, int row) const {
    ScreenCell out;
    if (col < 1 || col > cols_ || row < 1 || row > rows_) {
        throw std::out_of_range("cell outside the screen");
    }
    VTermScreenCell cell{};
    vterm_screen_get_cell(screen_, VTermPos{row - 1, col - 1}, &cell);
    if (cell.chars[0] == 0) {
        out.text = " ";
    } else if (cell.chars[0] != kWideTail) {
        for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i] != 0; ++i) {
            out.text += platform::Utf8(cell.chars[i]);
        }
    }
    out.fg = PcColour(cell.fg, true);
    out.bg = PcColour(cell.bg, false);
    out.bold = cell.attrs.bold != 0;
    out.blink = cell.attrs.blink != 0;
    out.reverse = cell.attrs.reverse != 0;
    return out;
}

std::string VtermScreen::RowText(int row) const {
    if (row < 1 || row > rows_) throw std::out_of_range("row outside the screen");
    std::string text;
    for (const std::string& cell : RowCells(screen_, cols_, row - 1)) text += cell;
    return text;
}

std::optional<ScreenPos> VtermScreen::Find(std::string_view text) const {
    if (text.empty()) return std::nullopt;
    for (int row = 0; row < rows_; ++row) {
        const std::vector<std::string> cells = RowCells(screen_, cols_, row);
        std::string line;
        std::vector<int> column_at;  // byte offset in line -> column from 0
        for (int col = 0; col < cols_; ++col) {
            column_at.insert(column_at.end(), cells[col].size(), col);
            line += cells[col];
        }
        const size_t at = line.find(text);
        if (at != std::string::npos) return ScreenPos{column_at[at] + 1, row + 1};
    }
    return std::nullopt;
}

ScreenPos VtermScreen::Cursor() const {
    VTermPos pos{};
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
    return ScreenPos{pos.col + 1, pos.row + 1};
}

std::string VtermScreen::Text() const {
    std::string out;
    for (int row = 1; row <= rows_; ++row) {
        std::string line = RowText(row);
        while (!line.empty() && line.back() == ' ') line.pop_back();
        out += line;
        out += '\n';
    }
    return out;
}

std::string VtermScreen::TakeReplies() {
    std::string out;
    out.swap(replies_);
    return out;
}

}  // namespace support
