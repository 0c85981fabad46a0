#include "tests/support/sysop_console.h"

#include <cctype>

namespace support {

std::string CellsText(const VtermScreen& screen, int row, int col, int count) {
    std::string out;
    for (int c = col; c < col + count && c <= screen.Cols(); ++c) out += screen.Cell(c, row).text;
    return out;
}

std::optional<int> StatusClock(const VtermScreen& screen) {
    std::string text = CellsText(screen, 25, 74, 7);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    size_t colon = text.find(':');
    if (colon == std::string::npos || colon == 0 || text.size() != colon + 3) return std::nullopt;
    int minutes = 0;
    for (size_t i = 0; i < colon; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) return std::nullopt;
        minutes = minutes * 10 + (text[i] - '0');
    }
    if (!std::isdigit(static_cast<unsigned char>(text[colon + 1])) ||
        !std::isdigit(static_cast<unsigned char>(text[colon + 2])))
        return std::nullopt;
    return minutes * 60 + (text[colon + 1] - '0') * 10 + (text[colon + 2] - '0');
}

std::string ScreenFlow(const VtermScreen& screen) {
    std::string out;
    for (int row = 1; row <= screen.Rows(); ++row) out += screen.RowText(row);
    return out;
}

bool EverShown(std::string_view consoleBytes, std::string_view text) {
    VtermScreen screen;
    size_t fed = 0;
    while (fed < consoleBytes.size()) {
        size_t next = consoleBytes.find('\x1b', fed + 1);
        if (next == std::string_view::npos) next = consoleBytes.size();
        screen.Feed(consoleBytes.substr(fed, next - fed));
        fed = next;
        if (ScreenFlow(screen).find(text) != std::string::npos) return true;
    }
    return false;
}

}  // namespace support
