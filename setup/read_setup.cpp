#include "setup/read_setup.h"

#include "platform/dos_file.h"
#include "platform/text_file.h"

namespace setup {

namespace {

enum class Test { Contains, StartsWith };
enum class Action {
    FromColumn,         // the field := the line from the column on
    FromColumnLessBbs,  // the same, then the first "BBS" in it deleted
    Yes,                // the field := "Y"
    YesUnlessComment,   // "Y" when the line holds no ";"
};

struct ReadRule {
    const char* keyword;  // as the line has it, its first word upper-cased
    Test test;
    Field field;
    Action action;
    int column;  // from column, for the FromColumn actions
};

// In the order they are tried. "Contains" rules skip lines starting with ";";
// no keyword starts with ";", so the others never match a comment.
constexpr ReadRule kRules[] = {
    {"SYSOPFIRST", Test::Contains, Field::SysopFirst, Action::FromColumn, 12},
    {"SYSOPLAST", Test::Contains, Field::SysopLast, Action::FromColumn, 11},
    {"BBSNAME", Test::Contains, Field::BbsName, Action::FromColumnLessBbs, 9},
    {"PAUSECODE", Test::StartsWith, Field::PauseCode, Action::FromColumn, 11},
    {"BBSTYPE", Test::StartsWith, Field::BbsType, Action::FromColumn, 9},
    {"LOCKBAUD", Test::StartsWith, Field::LockBaud, Action::FromColumn, 10},
    {"COMPORT", Test::StartsWith, Field::ComPort, Action::FromColumn, 9},
    {"STATUS", Test::StartsWith, Field::Status, Action::FromColumn, 8},
    {"STATFORE", Test::StartsWith, Field::StatFore, Action::FromColumn, 10},
    {"STATBACK", Test::StartsWith, Field::StatBack, Action::FromColumn, 10},
    {"SYSSEC", Test::StartsWith, Field::SysSec, Action::FromColumn, 8},
    {"FOSSIL", Test::StartsWith, Field::Fossil, Action::Yes, 0},
    {"XFOSSIL", Test::StartsWith, Field::XFossil, Action::Yes, 0},
    {"MONO", Test::StartsWith, Field::Mono, Action::YesUnlessComment, 0},
    {"COLOR1", Test::StartsWith, Field::Color1, Action::Yes, 0},
    {"BULLETIN", Test::StartsWith, Field::Bulletin, Action::FromColumn, 10},
    {"BULLANSI", Test::StartsWith, Field::BullAnsi, Action::FromColumn, 10},
    {"BULLERIP", Test::StartsWith, Field::BullErip, Action::FromColumn, 10},
    {"PORT1", Test::StartsWith, Field::Port1, Action::FromColumn, 7},
    {"PORT2", Test::StartsWith, Field::Port2, Action::FromColumn, 7},
    {"PORT3", Test::StartsWith, Field::Port3, Action::FromColumn, 7},
    {"PORT4", Test::StartsWith, Field::Port4, Action::FromColumn, 7},
    {"MAXTIME", Test::StartsWith, Field::MaxTime, Action::FromColumn, 9},
    {"EXTRA", Test::StartsWith, Field::RamDrive, Action::FromColumn, 7},
};

bool Matches(const ReadRule& rule, std::string_view line) {
    if (rule.test == Test::StartsWith) return line.starts_with(rule.keyword);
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
    return UpperAscii(word) + std::string(line.substr(word.size()));
}

}  // namespace

void ApplySetupLine(std::string_view raw, SetupFields& fields) {
    std::string line = FirstWordUpper(raw.substr(0, kMaxFieldText));
    for (const ReadRule& rule : kRules) {
        if (!Matches(rule, line)) continue;
        std::string& field = fields[rule.field];
        switch (rule.action) {
        case Action::FromColumn: field = FromColumn(line, rule.column); break;
        case Action::FromColumnLessBbs: {
            field = FromColumn(line, rule.column);
            size_t bbs = field.find("BBS");
            if (bbs != std::string::npos) field.erase(bbs, 3);
            break;
        }
        case Action::Yes: field = "Y"; break;
        case Action::YesUnlessComment:
            if (line.find(';') == std::string::npos) field = "Y";
            break;
        }
        // A status line reading ON, in any case and with trailing blanks,
        // turns the status line on, as the door reads it.
        if (rule.field == Field::Status && UpperAscii(TrimRight(field)) == "ON") field = "Y";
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
