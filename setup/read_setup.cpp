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

// The board's name without the " BBS" the writer adds back: only a
// trailing one, and only when the writer would add it (the rest holds no
// "BBS"), so any name reads and writes back as it was.
std::string LessTrailingBbs(std::string value) {
    const std::string name = TrimRight(value);
    if (!name.ends_with(" BBS")) return value;
    const std::string rest = name.substr(0, name.size() - 4);
    if (rest.empty() || rest.back() == ' ' || rest.find("BBS") != std::string::npos) return value;
    return rest + " ";
}

// The row whose comment form the line is (";MONO", ";port1" ...), or -1.
int CommentRow(std::string_view line) {
    const std::string upper = UpperCase(TrimRight(line));
    const auto lines = ControlLines();
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].comment && lines[i].comment[0] == ';' && upper == UpperCase(lines[i].comment))
            return static_cast<int>(i);
    return -1;
}

}  // namespace

// Each rule sets its own field, so the order they are tried in does not
// matter; several can act on one line.
int ApplySetupLine(std::string_view raw, SetupFields& fields) {
    std::string line = FirstWordUpper(raw.substr(0, kMaxFieldText));
    int row = -1;
    const auto rules = ControlLines();
    for (size_t i = 0; i < rules.size(); ++i) {
        const ControlLine& rule = rules[i];
        if (!Matches(rule, line)) continue;
        if (row < 0) row = static_cast<int>(i);
        std::string& field = fields[rule.field];
        switch (rule.read) {
        case Read::FromColumn: field = FromColumn(line, rule.column); break;
        case Read::FromColumnLessBbs: field = LessTrailingBbs(FromColumn(line, rule.column)); break;
        case Read::Yes: field = "Y"; break;
        case Read::YesUnlessComment:
            if (line.find(';') == std::string::npos) field = "Y";
            break;
        }
        // A status line reading ON, in any case and with trailing blanks,
        // turns the status line on, as the door reads it.
        if (rule.field == Field::Status && UpperCase(TrimRight(field)) == "ON") field = "Y";
    }
    return row >= 0 ? row : CommentRow(line);
}

void ReadSetupText(std::string_view bytes, SetupFields& fields) {
    fields = SetupFields{};
    fields[Field::Mono] = "N";
    // Without a STATUS line the door shows its status line.
    fields[Field::Status] = "Y";
    platform::TextFile file = platform::TextFromBytes(bytes);
    std::string line;
    int after = -1;
    while (platform::TextReadLine(file, line)) {
        const int row = ApplySetupLine(line, fields);
        if (row >= 0)
            after = row;
        else
            fields.kept.push_back({line.substr(0, kMaxFieldText), after});
    }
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
