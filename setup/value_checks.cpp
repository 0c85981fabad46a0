#include "setup/value_checks.h"

#include "format/bbs_types.h"
#include "format/number_rule.h"

namespace setup {

namespace {

struct Range {
    Check check;
    int32_t min, max;
};
constexpr Range kRanges[] = {
    {Check::Level, 0, 32767},  {Check::ComPort, 0, 4},     {Check::MaxTime, 0, 32767},
    {Check::Rate, 0, 4000000}, {Check::Foreground, 0, 15}, {Check::Background, 0, 7},
};

const Range* RangeOf(Check check) {
    for (const Range& r : kRanges)
        if (r.check == check) return &r;
    return nullptr;
}

bool IsDrivePath(std::string_view v) {
    return v.size() >= 2 && ((v[0] >= 'A' && v[0] <= 'Z') || (v[0] >= 'a' && v[0] <= 'z')) && v[1] == ':';
}

Checked CheckChatDir(std::string value) {
    if (!value.starts_with("/") && !IsDrivePath(value))
        return {false, "", "a full path, as /dev/shm/parlour/ or E:\\"};
    if (!value.ends_with("/") && !value.ends_with("\\")) value += value.starts_with("/") ? "/" : "\\";
    return {true, value, ""};
}

// The settings the sweep looks at, with their keyword and check; an empty
// value is the door's default for all of them but SYSSEC.
struct Looked {
    Field field;
    const char* keyword;
    Check check;
};
constexpr Looked kLooked[] = {
    {Field::ComPort, "COMPORT", Check::ComPort},      {Field::LockBaud, "LOCKBAUD", Check::Rate},
    {Field::MaxTime, "MAXTIME", Check::MaxTime},      {Field::StatFore, "STATFORE", Check::Foreground},
    {Field::StatBack, "STATBACK", Check::Background}, {Field::RamDrive, "EXTRA", Check::ChatDir},
};

}  // namespace

bool IsNumberCheck(Check check) { return RangeOf(check) != nullptr; }

Checked CheckValue(Check check, std::string_view typed) {
    const std::string value = TrimRight(typed);
    if (check == Check::Any) return {true, std::string(typed), ""};
    if (check == Check::NotEmpty) return {!typed.empty(), std::string(typed), ""};
    if (check == Check::ChatDir) return CheckChatDir(value);
    const Range& r = *RangeOf(check);
    const std::string why = "a number from " + std::to_string(r.min) + " to " + std::to_string(r.max);
    const format::NumberValue n = format::ReadNumber(value);
    if (!n.ok || n.value < r.min || n.value > r.max) return {false, "", why};
    return {true, std::to_string(n.value), ""};
}

std::vector<std::string> DoorProblems(const SetupFields& f) {
    std::vector<std::string> problems;
    const std::string level = Value(f, Field::SysSec);
    if (level.empty())
        problems.push_back("SYSSEC: no sysop security level");
    else if (const Checked c = CheckValue(Check::Level, level); !c.ok)
        problems.push_back("SYSSEC " + level + ": not " + c.why);
    const std::string type = Value(f, Field::BbsType);
    if (type.empty())
        problems.push_back("BBSTYPE: no drop file type chosen");
    else if (!format::FindBbsType(type))
        problems.push_back("BBSTYPE " + type + ": not a type the door knows");
    for (const Looked& l : kLooked) {
        const std::string v = Value(f, l.field);
        // A COM port that sorts at or before "0" is not written: the drop file's.
        if (v.empty() || (l.field == Field::ComPort && v <= "0")) continue;
        const Checked c = CheckValue(l.check, v);
        if (!c.ok)
            problems.push_back(std::string(l.keyword) + " " + v + ": not " + c.why);
        else if (l.check == Check::ChatDir && c.value != v)
            problems.push_back(std::string(l.keyword) + " " + v + ": no / at the end");
    }
    return problems;
}

}  // namespace setup
