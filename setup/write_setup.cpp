#include "setup/write_setup.h"

#include "platform/dos_file.h"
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
    for (const ControlLine& line : ControlLines()) {
        const std::string text = LineFor(line, f);
        if (!text.empty()) out += text + "\r\n";
    }
    return out;
}

bool WriteSetupFile(std::string_view name, SetupFields& fields) {
    AddBbsWord(fields);
    return platform::DosWriteFile(TrimRight(name), SetupFileText(fields));
}

}  // namespace setup
