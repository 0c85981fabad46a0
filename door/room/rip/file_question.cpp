#include "door/room/rip/file_question.h"

#include <cstdio>

#include "door/io/keys.h"
#include "door/io/output.h"
#include "door/room/retry.h"
#include "door/room/room_files.h"
#include "platform/file_facts.h"

namespace door {

namespace {

constexpr int kAnswerLength = 255;
constexpr size_t kDateLength = 8;
constexpr const char* kNoFile = "0.";
constexpr const char* kQuit = "Q.";

bool Contains(std::string_view text, char c) { return text.find(c) != std::string_view::npos; }

// The decimal number that is the whole of the text; nothing for any other text.
std::optional<uint64_t> WholeNumber(std::string_view text) {
    if (text.empty() || text.size() > 19) return std::nullopt;
    uint64_t n = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + static_cast<uint64_t>(c - '0');
    }
    return n;
}

}  // namespace

std::string StampDate(int year, int month, int day) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d/%02d/%02d", month % 100, day % 100, year % 100);
    return text;
}

std::optional<LocalStamp> StampLocalFile(std::string_view name) {
    std::optional<platform::DosFileFacts> facts;
    Retry(kMediaOpenTries, [&] { return (facts = platform::DosFileFactsOf(name)).has_value(); });
    if (!facts) return std::nullopt;
    LocalStamp stamp;
    stamp.LocalSize = static_cast<uint32_t>(facts->size);
    stamp.LocalDate = StampDate(facts->time.year, facts->time.month, facts->time.day);
    return stamp;
}

std::string FileQueryLine(std::string_view name) { return "!|1F030000" + std::string(name); }

bool AnswerMatches(std::string_view answer, const LocalStamp& stamp) {
    size_t slash = answer.find('/');
    if (slash == std::string_view::npos || slash < 2) return false;
    if (answer.substr(slash - 2, kDateLength) != stamp.LocalDate) return false;
    size_t dot = answer.find('.');
    if (dot == std::string_view::npos) return false;
    size_t next = answer.find('.', dot + 1);
    if (next == std::string_view::npos) return false;
    std::optional<uint64_t> size = WholeNumber(answer.substr(dot + 1, next - dot - 1));
    return size && *size == stamp.LocalSize;
}

bool AskTerminalForFile(std::string_view name, const LocalStamp& stamp, bool iconQuestion) {
    const std::string question = FileQueryLine(name);
    StartCallerLine();  // after the colour the echo is written in
    SendLine("!|!");
    std::string first, second;
    for (;;) {
        SendLine(question);
        first = InputLine(kAnswerLength);
        if (!first.empty() && first[0] == '0') {
            first = second = kNoFile;
        } else if (Contains(first, 'Q')) {
            first = second = kQuit;
        } else {
            if (iconQuestion) SendLine("!|!");
            SendLine(question);
            second = InputLine(kAnswerLength);
            if (Contains(second, 'Q')) first = second = kQuit;
        }
        if (first != second || second.size() < 2 || second[1] != '.') continue;
        if (second[0] == '0' || second[0] == '1') break;
    }
    return second[0] == '1' && AnswerMatches(second, stamp);
}

}  // namespace door
