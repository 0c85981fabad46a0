#include "setup/write_setup.h"

#include "platform/file_replace.h"
#include "setup/type_grid.h"
#include "setup/control_lines.h"
#include "format/number_rule.h"

namespace setup {

namespace {

// The line for one setting, or nothing (empty) when it is not written.
std::string LineFor(const ControlLine& line, const SetupFields& f) {
    const std::string v = Value(f, line.field);
    const std::string valued = line.written + v;
    const std::string comment = line.comment ? line.comment : "";
    switch (line.write) {
    case Write::Always: return valued;
    case Write::UnlessBlank: return v.empty() ? "" : valued;
    case Write::Flag: return v == "Y" ? line.written : comment;
    case Write::TypeName: return line.written + WrittenTypeName(v);
    case Write::AfterZero: return v > "0" ? valued : "";
    case Write::UnlessZero: return v == "0" ? "" : valued;
    case Write::ZeroIsComment: return v.empty() || v == "0" ? comment : valued;
    case Write::Colour: return v.empty() ? comment : format::ReadNumber(v).ok ? valued : "";
    case Write::FullPath: return IsFullPath(v) ? valued : "";
    }
    return "";
}

}  // namespace

void AddBbsWord(SetupFields& fields) {
    std::string& name = fields[Field::BbsName];
    if (name.find("BBS") == std::string::npos) name = TrimRight(name) + " BBS";
}

bool IsFullPath(std::string_view value) {
    return value.find(':') != std::string_view::npos || value.starts_with("/");
}

std::string SetupFileText(const SetupFields& read) {
    SetupFields f = read;
    AddBbsWord(f);
    std::string out;
    auto keptAfter = [&](int row) {
        for (const KeptLine& kept : f.kept)
            if (kept.after == row) out += kept.text + "\r\n";
    };
    keptAfter(-1);
    const auto lines = ControlLines();
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string text = LineFor(lines[i], f);
        if (!text.empty()) out += text + "\r\n";
        keptAfter(static_cast<int>(i));
    }
    return out;
}

bool WriteSetupFile(std::string_view name, SetupFields& fields, SaveFailure* why) {
    AddBbsWord(fields);
    const platform::FileReplaced done = platform::ReplaceFileKeeping(TrimRight(name), SetupFileText(fields));
    if (!done.ok && why) *why = {done.path, done.reason};
    return done.ok;
}

}  // namespace setup
