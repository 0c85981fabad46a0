#include "setup/read_setup.h"

#include "platform/dos_file.h"
#include "platform/text_file.h"
#include "setup/control_lines.h"

namespace setup {

namespace {

bool Matches(const ControlLine& rule, std::string_view line) {
    if (rule.match == Match::StartsWith) return line.starts_with(rule.keyword);
    return !line.starts_with(";") && line.find(rule.keyword) != std::string_view::npos;
}

std::string FromColumn(std::string_view line, int column) {
    size_t at = static_cast<size_t>(column - 1);
    return at < line.size() ? std::string(line.substr(at)) : std::string();
}

// The line with its first word (up to the first blank) in upper case.
std::string FirstWordUpper(std::string_view line) {
    size_t blank = line.find(' ');
    std::string_view word = line.substr(0, blank);
    return UpperCase(word) + std::string(line.substr(word.size()));
}

}  // namespace

// Each rule sets its own field, so the order they are tried in does not
// matter; several can act on one line.
void ApplySetupLine(std::string_view raw, SetupFields& fields) {
    std::string line = FirstWordUpper(raw.substr(0, kMaxFieldText));
    for (const ControlLine& rule : ControlLines()) {
        if (!Matches(rule, line)) continue;
        std::string& field = fields[rule.field];
        switch (rule.read) {
        case Read::FromColumn: field = FromColumn(line, rule.column); break;
        case Read::FromColumnLessBbs: {
            field = FromColumn(line, rule.column);
            size_t bbs = field.find("BBS");
            if (bbs != std::string::npos) field.erase(bbs, 3);
            break;
        }
        case Read::Yes: field = "Y"; break;
        case Read::YesUnlessComment:
            if (line.find(';') == std::string::npos) field = "Y";
            break;
        }
        // A status line reading ON, in any case and with trailing blanks,
        // turns the status line on, as the door reads it.
        if (rule.field == Field::Status && UpperCase(TrimRight(field)) == "ON") field = "Y";
    }
}

void ReadSetupText(std::string_view bytes, SetupFields& fields) {
    fields = SetupFields{};
    fields[Field::Mono] = "N";
    platform::TextFile file = platform::TextFromBytes(bytes);
    std::string line;
    while (platform::TextReadLine(file, line)) ApplySetupLine(line, fields);
}

bool ReadSetupFile(std::string_view name, SetupFields& fields) {
    fields = SetupFields{};
    fields[Field::Mono] = "N";
    // DosFileReadable first: it never opens anything but a plain file, so a
    // name that is a directory or a pipe is "not read" instead of a hang.
    if (!platform::DosFileReadable(name)) return false;
    std::optional<std::string> bytes = platform::DosReadFile(name);
    if (!bytes) return false;
    ReadSetupText(*bytes, fields);
    return true;
}

}  // namespace setup
