#include "door/io/drop/drop_lines.h"

#include "door/io/config_error.h"
#include "door/io/door_state.h"
#include "door/io/local_output.h"
#include "door/io/start_refusal.h"
#include "format/number_rule.h"
#include "platform/text_file.h"

namespace door {

const std::string& DropLines::Line(int n) const {
    static const std::string empty;
    if (n < 1 || static_cast<size_t>(n) > lines.size()) return empty;
    return lines[static_cast<size_t>(n) - 1];
}

void DropFileError(std::string_view message, int exitCode) {
    ConfigError(message);
    RefuseStart(exitCode, {"ERROR: " + std::string(message)});
}

DropLines OpenDropLines(std::string_view opening, std::string_view name, std::string_view errorMessage) {
    if (!opening.empty()) LocalMessageLine(opening);
    platform::TextFile file;
    if (!platform::TextOpen(file, Door.DropDir + std::string(name))) DropFileError(errorMessage);
    DropLines result;
    std::string line;
    while (platform::TextReadLine(file, line)) result.lines.push_back(line);
    return result;
}

int32_t DecimalOr0(std::string_view text) {
    // The shared number rule also reads "$" hexadecimal; drop files only
    // ever hold decimal numbers, so "$" makes the field not a number.
    if (!text.empty() && text.front() == '$') return 0;
    return format::ReadNumber(text).value;
}

std::string TrimLeft(std::string_view text) {
    size_t start = 0;
    while (start < text.size() && text[start] == ' ') ++start;
    return std::string(text.substr(start));
}

}  // namespace door
