#include "setup/number_text.h"

#include "setup/fields.h"

namespace setup {

std::optional<int32_t> NumberOf(std::string_view text) {
    if (text.empty()) return std::nullopt;
    int64_t value = 0;
    if (text[0] == '$') {
        if (text.size() == 1) return std::nullopt;
        for (char c : text.substr(1)) {
            int digit = c >= '0' && c <= '9'   ? c - '0'
                        : c >= 'A' && c <= 'F' ? c - 'A' + 10
                        : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                               : -1;
            if (digit < 0) return std::nullopt;
            value = value * 16 + digit;
            if (value > INT32_MAX) return std::nullopt;
        }
        return static_cast<int32_t>(value);
    }
    bool negative = text[0] == '-';
    size_t at = text[0] == '-' || text[0] == '+' ? 1 : 0;
    if (at == text.size()) return std::nullopt;
    for (char c : text.substr(at)) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
        if (value > int64_t{INT32_MAX} + 1) return std::nullopt;
    }
    if (negative) value = -value;
    if (value > INT32_MAX || value < INT32_MIN) return std::nullopt;
    return static_cast<int32_t>(value);
}

bool IsNumberText(std::string_view text) { return NumberOf(TrimRight(text)).has_value(); }

}  // namespace setup
