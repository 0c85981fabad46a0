#include "format/number_rule.h"

namespace format {

namespace {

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

}  // namespace format
