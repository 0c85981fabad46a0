#include "setup/control_lines.h"

namespace setup {

namespace {

constexpr ControlLine kLines[] = {
    {Field::SysopFirst, "SYSOPFIRST", Match::Contains, Read::FromColumn, 12, "Sysopfirst ", nullptr,
     Write::Always},
    {Field::SysopLast, "SYSOPLAST", Match::Contains, Read::FromColumn, 11, "SysopLast ", nullptr,
     Write::Always},
    {Field::BbsName, "BBSNAME", Match::Contains, Read::FromColumnLessBbs, 9, "BBSName ", nullptr,
     Write::Always},
    {Field::PauseCode, "PAUSECODE", Match::StartsWith, Read::FromColumn, 11, "Pausecode ", nullptr,
     Write::UnlessBlank},
    {Field::Mono, "MONO", Match::StartsWith, Read::YesUnlessComment, 0, "MONO", ";MONO", Write::Flag},
    {Field::BbsType, "BBSTYPE", Match::StartsWith, Read::FromColumn, 9, "BBSTYPE ", nullptr, Write::TypeName},
    {Field::ComPort, "COMPORT", Match::StartsWith, Read::FromColumn, 9, "Comport ", nullptr,
     Write::AfterZero},
    {Field::Fossil, "FOSSIL", Match::StartsWith, Read::Yes, 0, "Fossil", nullptr, Write::Flag},
    {Field::SysSec, "SYSSEC", Match::StartsWith, Read::FromColumn, 8, "SYSSEC ", nullptr, Write::Always},
    {Field::XFossil, "XFOSSIL", Match::StartsWith, Read::Yes, 0, "Xfossil", nullptr, Write::Flag},
    {Field::LockBaud, "LOCKBAUD", Match::StartsWith, Read::FromColumn, 10, "LOCKBAUD ", nullptr,
     Write::UnlessZero},
    {Field::Port1, "PORT1", Match::StartsWith, Read::FromColumn, 7, "PORT1 ", ";port1", Write::ZeroIsComment},
    {Field::Port2, "PORT2", Match::StartsWith, Read::FromColumn, 7, "PORT2 ", ";port2", Write::ZeroIsComment},
    {Field::Port3, "PORT3", Match::StartsWith, Read::FromColumn, 7, "PORT3 ", ";port3", Write::ZeroIsComment},
    {Field::Port4, "PORT4", Match::StartsWith, Read::FromColumn, 7, "PORT4 ", ";port4", Write::ZeroIsComment},
    {Field::MaxTime, "MAXTIME", Match::StartsWith, Read::FromColumn, 9, "Maxtime ", ";MAXTIME",
     Write::ZeroIsComment},
    {Field::Status, "STATUS", Match::StartsWith, Read::FromColumn, 8, "Status ON", "Status OFF", Write::Flag},
    {Field::StatFore, "STATFORE", Match::StartsWith, Read::FromColumn, 10, "Statfore ", ";Statfore",
     Write::Colour},
    {Field::StatBack, "STATBACK", Match::StartsWith, Read::FromColumn, 10, "Statback ", ";Statback",
     Write::Colour},
    {Field::Color1, "COLOR1", Match::StartsWith, Read::Yes, 0, "Color1", ";Color1", Write::Flag},
    {Field::Bulletin, "BULLETIN", Match::StartsWith, Read::FromColumn, 10, "BULLETIN ", nullptr,
     Write::FullPath},
    {Field::BullAnsi, "BULLANSI", Match::StartsWith, Read::FromColumn, 10, "BULLANSI ", nullptr,
     Write::FullPath},
    {Field::BullErip, "BULLERIP", Match::StartsWith, Read::FromColumn, 10, "BULLERIP ", nullptr,
     Write::FullPath},
    {Field::RamDrive, "EXTRA", Match::StartsWith, Read::FromColumn, 7, "EXTRA ", nullptr, Write::FullPath},
};

static_assert(std::size(kLines) == kFieldCount, "one line for every setting");

}  // namespace

std::span<const ControlLine> ControlLines() { return kLines; }

}  // namespace setup
