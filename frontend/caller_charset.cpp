#include "frontend/caller_charset.h"

#include <cstdlib>

namespace frontend {

namespace {

constexpr long kMttsUtf8 = 4;  // the MTTS bit of a client that takes UTF-8

std::string Upper(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

bool NamesUtf8(const std::string& text) {
    const std::string up = Upper(text);
    return up.find("UTF-8") != std::string::npos || up.find("UTF8") != std::string::npos;
}

bool NamesCp437(const std::string& text) {
    const std::string up = Upper(text);
    return up == "IBM437" || up == "CP437" || up == "IBM-437" || up == "437";
}

// "MTTS 141": the bits of a client that follows the MUD terminal type standard.
bool MttsBits(const std::string& type, long& bits) {
    if (Upper(type).rfind("MTTS ", 0) != 0) return false;
    const char* digits = type.c_str() + 5;
    char* end = nullptr;
    bits = std::strtol(digits, &end, 10);
    return end != digits && *end == '\0' && bits >= 0;
}

// The locale that decides the terminal's characters, as the C library picks it.
std::string Locale(const platform::TelnetClientFacts& facts) {
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"})
        for (const auto& [var, value] : facts.environment)
            if (var == name && !value.empty()) return value;
    return std::string();
}

}  // namespace

ClientCharset CharsetFromClient(const platform::TelnetClientFacts& facts) {
    if (NamesUtf8(facts.charset)) return ClientCharset::kUtf8;
    if (NamesCp437(facts.charset)) return ClientCharset::kCp437;
    for (const std::string& type : facts.terminalTypes) {
        long bits = 0;
        if (MttsBits(type, bits)) return (bits & kMttsUtf8) ? ClientCharset::kUtf8 : ClientCharset::kCp437;
    }
    if (NamesUtf8(Locale(facts))) return ClientCharset::kUtf8;
    for (const std::string& type : facts.terminalTypes)
        if (NamesUtf8(type)) return ClientCharset::kUtf8;
    return ClientCharset::kUnknown;
}

bool Utf8ForCaller(const platform::TelnetClientFacts& facts, bool utf8Setting) {
    switch (CharsetFromClient(facts)) {
    case ClientCharset::kUtf8: return true;
    case ClientCharset::kCp437: return false;
    case ClientCharset::kUnknown: break;
    }
    return utf8Setting;
}

std::string DescribeClient(const platform::TelnetClientFacts& facts) {
    std::string text;
    for (const std::string& type : facts.terminalTypes) text += (text.empty() ? "terminal " : ", ") + type;
    const std::string locale = Locale(facts);
    if (!locale.empty()) text += (text.empty() ? "" : "; ") + std::string("locale ") + locale;
    if (!facts.charset.empty()) text += (text.empty() ? "" : "; ") + std::string("charset ") + facts.charset;
    return text.empty() ? "the client told nothing of its terminal" : text;
}

}  // namespace frontend
