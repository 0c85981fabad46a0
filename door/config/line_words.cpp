#include "door/config/line_words.h"
#include "platform/ascii.h"

namespace door {

namespace {

constexpr char kBlank = ' ';

// The blank-separated word n (from 1) of the line, as it stands; empty when absent.
std::string_view RawWord(std::string_view line, int n) {
    size_t pos = 0;
    for (int index = 1;; ++index) {
        while (pos < line.size() && line[pos] == kBlank) ++pos;
        if (pos >= line.size()) return {};
        size_t end = pos;
        while (end < line.size() && line[end] != kBlank) ++end;
        if (index == n) return line.substr(pos, end - pos);
        pos = end;
    }
}

}  // namespace

std::string LineWord(std::string_view line, int n) {
    std::string word(n >= 1 ? RawWord(line, n) : std::string_view());
    return platform::AsciiUpper(word);
}

std::string LineRest(std::string_view line) {
    size_t pos = 0;
    while (pos < line.size() && line[pos] == kBlank) ++pos;
    while (pos < line.size() && line[pos] != kBlank) ++pos;
    while (pos < line.size() && line[pos] == kBlank) ++pos;
    size_t end = line.size();
    while (end > pos && line[end - 1] == kBlank) --end;
    return std::string(line.substr(pos, end - pos));
}

int LineWordCount(std::string_view line) {
    if (line.empty() || line[0] == ';' || (line.size() >= 2 && line[1] == ';')) return 0;
    int count = 0;
    while (count < 3 && !RawWord(line, count + 1).empty()) ++count;
    return count;
}

}  // namespace door
