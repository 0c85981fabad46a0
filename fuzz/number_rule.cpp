// The number rule and the word rules of a control-file line: every number
// read is the number its digits spell, and anything else reads as 0.
#include <cstdint>
#include <string>
#include <string_view>

#include "door/config/line_words.h"
#include "door/io/drop/drop_lines.h"
#include "format/number_rule.h"
#include "fuzz/fuzz_door.h"

namespace {

// What the digits spell, or nothing when they are not a 32-bit number.
bool Expected(std::string_view word, int32_t& value) {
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
    if (pos >= word.size()) return false;
    std::string digits;
    for (; pos < word.size(); ++pos) {
        char c = word[pos];
        bool ok =
            (c >= '0' && c <= '9') || (base == 16 && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')));
        if (!ok) return false;
        if (digits.empty() && c == '0') continue;
        digits += c;
    }
    if (digits.size() > 10) return false;
    int64_t magnitude = digits.empty() ? 0 : std::stoll(digits, nullptr, base);
    int64_t signedValue = negative ? -magnitude : magnitude;
    if (signedValue < INT32_MIN || signedValue > INT32_MAX) return false;
    value = static_cast<int32_t>(signedValue);
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);

    int32_t want = 0;
    bool valid = Expected(text, want);
    format::NumberValue n = format::ReadNumber(text);
    FUZZ_CHECK(n.ok == valid);
    FUZZ_CHECK(n.value == (valid ? want : 0));
    int32_t decimal = door::DecimalOr0(text);
    FUZZ_CHECK(decimal == (valid && (text.empty() || text[0] != '$') ? want : 0));

    // The same text as a control-file line.
    int count = door::LineWordCount(text);
    FUZZ_CHECK(count >= 0 && count <= 3);
    for (int w = 1; w <= 3; ++w) {
        std::string word = door::LineWord(text, w);
        FUZZ_CHECK(word.find(' ') == std::string::npos);
        FUZZ_CHECK(word.size() <= text.size());
        for (char c : word) FUZZ_CHECK(!(c >= 'a' && c <= 'z'));
        format::NumberOr0(word);
    }
    std::string rest = door::LineRest(text);
    FUZZ_CHECK(rest.empty() || (rest.front() != ' ' && rest.back() != ' '));
    return 0;
}
