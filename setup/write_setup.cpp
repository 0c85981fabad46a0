#include "setup/write_setup.h"

#include "platform/dos_file.h"
#include "setup/bbs_types.h"
#include "setup/number_text.h"

namespace setup {

namespace {

bool EmptyOrZero(const std::string& value) { return value.empty() || value == "0"; }

// A status colour: the comment when unset, the number when it is one, else no line.
void ColourLine(std::string& out, const char* keyword, const std::string& value) {
    if (value.empty())
        out += std::string(";") + keyword + "\r\n";
    else if (NumberOf(value))
        out += std::string(keyword) + " " + value + "\r\n";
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
    auto v = [&](Field field) { return Value(f, field); };
    std::string out;
    auto line = [&](const std::string& text) { out += text + "\r\n"; };

    line("Sysopfirst " + v(Field::SysopFirst));
    line("SysopLast " + v(Field::SysopLast));
    line("BBSName " + v(Field::BbsName));
    // A blank pause code means none: no line at all.
    if (!v(Field::PauseCode).empty()) line("Pausecode " + v(Field::PauseCode));
    line(IsYes(f, Field::Mono) ? "MONO" : ";MONO");
    line("BBSTYPE " + WrittenTypeName(f[Field::BbsType]));
    // Compared as text: empty and "0" (the drop file gives the port) write nothing.
    if (v(Field::ComPort) > "0") line("Comport " + v(Field::ComPort));
    if (IsYes(f, Field::Fossil)) line("Fossil");
    line("SYSSEC " + v(Field::SysSec));
    if (IsYes(f, Field::XFossil)) line("Xfossil");
    if (v(Field::LockBaud) != "0") line("LOCKBAUD " + v(Field::LockBaud));
    const Field ports[] = {Field::Port1, Field::Port2, Field::Port3, Field::Port4};
    for (int n = 0; n < 4; ++n) {
        std::string digit = std::to_string(n + 1);
        line(EmptyOrZero(v(ports[n])) ? ";port" + digit : "PORT" + digit + " " + v(ports[n]));
    }
    line(EmptyOrZero(v(Field::MaxTime)) ? ";MAXTIME" : "Maxtime " + v(Field::MaxTime));
    line(IsYes(f, Field::Status) ? "Status ON" : "Status OFF");
    ColourLine(out, "Statfore", v(Field::StatFore));
    ColourLine(out, "Statback", v(Field::StatBack));
    line(IsYes(f, Field::Color1) ? "Color1" : ";Color1");
    if (IsFullPath(v(Field::Bulletin))) line("BULLETIN " + v(Field::Bulletin));
    if (IsFullPath(v(Field::BullAnsi))) line("BULLANSI " + v(Field::BullAnsi));
    if (IsFullPath(v(Field::BullErip))) line("BULLERIP " + v(Field::BullErip));
    if (IsFullPath(v(Field::RamDrive))) line("EXTRA " + v(Field::RamDrive));
    return out;
}

bool WriteSetupFile(std::string_view name, SetupFields& fields) {
    AddBbsWord(fields);
    return platform::DosWriteFile(TrimRight(name), SetupFileText(fields));
}

}  // namespace setup
