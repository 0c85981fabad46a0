#include "tests/support/room_screen.h"

#include <sstream>

#include "door/room/screen_areas.h"

namespace support {

RoomLayout LayoutFor(int people) {
    // The door's own table: the tops and heights of the windows; the frame
    // lines, labels and blank rows follow from them.
    const door::WindowLayout& table = door::LayoutFor(people);
    RoomLayout layout;
    layout.windowLines = table.lines;
    for (int w = 0; w < table.windows; ++w) {
        int top = table.tops[static_cast<size_t>(w)];
        layout.windowTops.push_back(top);
        if (w > 0) layout.separators.push_back(top - 1);
        if (w < table.windows - 1) layout.otherLabelRows.push_back(top - 1);
    }
    layout.ownLabelRow = layout.windowTops.back() - 1;
    layout.bottom = door::BottomRow(table);
    for (int row = layout.bottom + 1; row <= 23; ++row) layout.blankRows.push_back(row);
    return layout;
}

namespace {

std::string Expect(const VtermScreen& s, int row, const std::string& left, const std::string& fill,
                   const std::string& right) {
    std::ostringstream problem;
    if (s.Cell(1, row).text != left)
        problem << "row " << row << " col 1 is '" << s.Cell(1, row).text << "', not '" << left << "'\n";
    if (s.Cell(79, row).text != right)
        problem << "row " << row << " col 79 is '" << s.Cell(79, row).text << "', not '" << right << "'\n";
    // Past the label (which starts at column 8) the line runs to the corner.
    if (!fill.empty() && s.Cell(60, row).text != fill)
        problem << "row " << row << " col 60 is '" << s.Cell(60, row).text << "', not '" << fill << "'\n";
    return problem.str();
}

}  // namespace

std::string FrameProblem(const VtermScreen& s, int people) {
    RoomLayout l = LayoutFor(people);
    std::string problem = Expect(s, 1, "┌", "─", "┐");
    for (int sep : l.separators) problem += Expect(s, sep, "├", "─", "┤");
    problem += Expect(s, l.bottom, "└", "─", "┘");
    for (int top : l.windowTops)
        for (int r = top; r < top + l.windowLines; ++r) problem += Expect(s, r, "│", "", "│");
    for (int r : l.blankRows)
        if (s.RowText(r).find_first_not_of(' ') != std::string::npos)
            problem += "row " + std::to_string(r) + " is not blank: " + s.RowText(r) + "\n";
    return problem;
}

int WindowLabelled(const VtermScreen& s, int people, const std::string& text) {
    RoomLayout l = LayoutFor(people);
    for (size_t w = 0; w < l.windowTops.size(); ++w)
        if (s.RowText(l.windowTops[w] - 1).find("[" + text) != std::string::npos)
            return static_cast<int>(w + 1);
    return 0;
}

namespace {

// Calls fn(row, col, ch) for every printable character the stream wrote on
// its own right after a cursor position ("\x1b[row;colf" then one byte
// that is not followed by more text), in the text columns of the frame.
template <typename Fn>
void ForEachPlacedChar(const std::string& b, Fn fn) {
    auto number = [&](size_t& j) {
        int n = 0;
        while (j < b.size() && isdigit(static_cast<unsigned char>(b[j]))) n = n * 10 + (b[j++] - '0');
        return n;
    };
    for (size_t i = 0; i + 3 < b.size(); ++i) {
        if (b[i] != '\x1b' || b[i + 1] != '[') continue;
        size_t j = i + 2;
        int row = number(j);
        if (j >= b.size() || b[j] != ';') continue;
        ++j;
        int col = number(j);
        if (j + 1 >= b.size() || b[j] != 'f') continue;
        unsigned char c = static_cast<unsigned char>(b[j + 1]);
        if (c < 32 || c > 126 || col < 2 || col > 77) continue;
        if (j + 2 < b.size() && b[j + 2] != '\x1b') continue;
        fn(row, col, static_cast<char>(c));
    }
}

}  // namespace

std::map<int, std::string> CharsByRow(const std::string& bytes) {
    std::map<int, std::string> rows;
    ForEachPlacedChar(bytes, [&](int row, int, char c) { rows[row] += c; });
    return rows;
}

std::string CharsInWindow(const std::string& bytes, int people, int window) {
    RoomLayout l = LayoutFor(people);
    int top = l.windowTops[window - 1];
    std::string out;
    ForEachPlacedChar(bytes, [&](int row, int, char c) {
        if (row >= top && row < top + l.windowLines) out += c;
    });
    return out;
}

}  // namespace support
