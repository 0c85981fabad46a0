#include "door/config/line_words.h"

namespace door {

namespace {

constexpr char kBlank = ' ';

char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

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

int DigitValue(char c, int base) {
    int d = -1;
    if (c >= '0' && c <= '9')
        d = c - '0';
    else if (base == 16 && c >= 'A' && c <= 'F')
        d = c - 'A' + 10;
    else if (base == 16 && c >= 'a' && c <= 'f')
        d = c - 'a' + 10;
    return d;
}

}  // namespace

std::string LineWord(std::string_view line, int n) {
    std::string word(n >= 1 ? RawWord(line, n) : std::string_view());
    for (char& c : word) c = UpperAscii(c);
    return word;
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

NumberValue ReadNumber(std::string_view word) {
    size_t pos = 0;
    int base = 10;
    bool negative = false;
    if (!word.empty() && word[0] == '$') {
        base = 16;
        pos = 1;
    } else if (!word.empty() && (word[0] == '+' || word[0] == '-')) {
        negative = word[0] == '-';
        pos = 1;
    }
    if (pos >= word.size()) return {};
    // The magnitude may reach 2^31 only for a negative number.
    const int64_t limit = negative ? int64_t{1} << 31 : (int64_t{1} << 31) - 1;
    int64_t magnitude = 0;
    for (; pos < word.size(); ++pos) {
        int digit = DigitValue(word[pos], base);
        if (digit < 0) return {};
        magnitude = magnitude * base + digit;
        if (magnitude > limit) return {};
    }
    return {static_cast<int32_t>(negative ? -magnitude : magnitude), true};
}

}  // namespace door
