#include "door/config/keywords.h"

#include <array>
#include <cstdio>

#include "door/config/line_words.h"
#include "door/io/drop/drop_types.h"
#include "door/io/text_util.h"

namespace door {

namespace {

std::string Flag(bool on) { return on ? "true" : "false"; }
std::string Num(long long n) { return std::to_string(n); }

std::string Port(int index) {
    char text[24];
    std::snprintf(text, sizeof text, "%Xh %d", static_cast<unsigned>(Door.PortBase[index]),
                  static_cast<int>(Door.PortIrq[index]));
    return text;
}

template <int Index>
bool SetPort(const KeyValue& v) {
    Door.PortBase[Index] = static_cast<uint16_t>(v.number);
    Door.PortIrq[Index] = static_cast<uint8_t>(v.irq);
    return true;
}

template <int Index>
std::string ShowPort() {
    return Port(Index);
}

// What each keyword stores (false: an invalid parameter), and the field as text.
bool SetSysopFirst(const KeyValue& v) { return Door.SysopFirst = CutTo(v.text, 30), true; }
bool SetSysopLast(const KeyValue& v) { return Door.SysopLast = CutTo(v.text, 30), true; }
bool SetBbsName(const KeyValue& v) { return Door.BbsName = CutTo(v.text, 70), true; }
bool SetBbsType(const KeyValue& v) {
    uint8_t code = DropTypeCode(v.text);
    if (code == 0) return false;
    Door.BbsType = code;
    return true;
}
bool SetStatus(const KeyValue& v) {
    if (v.text != "ON" && v.text != "OFF") return false;
    Door.StatusOn = v.text == "ON";
    return true;
}
bool SetFossil(const KeyValue&) { return Door.UseFossil = true, true; }
bool SetXfossil(const KeyValue&) { return Door.UseFossil = Door.FossilPreset = true, true; }
bool SetUtf8(const KeyValue&) { return Door.Utf8Caller = true, true; }
bool SetLockBaud(const KeyValue& v) { return Door.LockedBaud = static_cast<uint32_t>(v.number), true; }
bool SetStatFore(const KeyValue& v) { return Door.StatusFore = static_cast<uint8_t>(v.number), true; }
bool SetStatBack(const KeyValue& v) { return Door.StatusBack = static_cast<uint8_t>(v.number), true; }
bool SetMaxTime(const KeyValue& v) { return Door.MaxTime = static_cast<int16_t>(v.number), true; }
bool SetColour(const KeyValue&) { return Door.LocalColour = true, true; }
bool SetMono(const KeyValue&) { return Door.LocalColour = false, true; }
bool SetColour1(const KeyValue&) { return Door.GraphicsOneIsAnsi = true, true; }
bool SetComPort(const KeyValue& v) { return Door.ComPort = static_cast<uint8_t>(v.number), true; }
// The BBS's RIPscrip pause text: accepted, nothing acts on it.
bool SetPauseCode(const KeyValue&) { return true; }

std::string ShowSysopFirst() { return Door.SysopFirst; }
std::string ShowSysopLast() { return Door.SysopLast; }
std::string ShowBbsName() { return Door.BbsName; }
std::string ShowBbsType() { return Num(Door.BbsType); }
std::string ShowStatus() { return Flag(Door.StatusOn); }
std::string ShowFossil() { return Flag(Door.UseFossil); }
std::string ShowXfossil() { return Flag(Door.UseFossil) + " " + Flag(Door.FossilPreset); }
std::string ShowUtf8() { return Flag(Door.Utf8Caller); }
std::string ShowLockBaud() { return Num(Door.LockedBaud); }
std::string ShowStatFore() { return Num(Door.StatusFore); }
std::string ShowStatBack() { return Num(Door.StatusBack); }
std::string ShowMaxTime() { return Num(Door.MaxTime); }
std::string ShowColour() { return Flag(Door.LocalColour); }
std::string ShowColour1() { return Flag(Door.GraphicsOneIsAnsi); }
std::string ShowComPort() { return Num(Door.ComPort); }
std::string ShowNothing() { return {}; }

using K = KeyValueKind;
// clang-format off
constexpr std::array kFirstPass{
    FirstPassKeyword{"SYSOPFIRST", K::Rest,   "SysopFirst",              SetSysopFirst, ShowSysopFirst, "Norvel"},
    FirstPassKeyword{"SYSOPLAST",  K::Rest,   "SysopLast",               SetSysopLast,  ShowSysopLast,  "Quillan"},
    FirstPassKeyword{"BBSNAME",    K::Rest,   "BbsName",                 SetBbsName,    ShowBbsName,    "Zenkor Class BBS"},
    FirstPassKeyword{"BBSTYPE",    K::Word,   "BbsType",                 SetBbsType,    ShowBbsType,    "1"},
    FirstPassKeyword{"STATUS",     K::Word,   "StatusOn",                SetStatus,     ShowStatus,     "true"},
    FirstPassKeyword{"FOSSIL",     K::None,   "UseFossil",               SetFossil,     ShowFossil,     "false"},
    FirstPassKeyword{"XFOSSIL",    K::None,   "UseFossil FossilPreset",  SetXfossil,    ShowXfossil,    "false false"},
    FirstPassKeyword{"UTF8",       K::None,   "Utf8Caller",              SetUtf8,       ShowUtf8,       "false"},
    FirstPassKeyword{"LOCKBAUD",   K::Number, "LockedBaud",              SetLockBaud,   ShowLockBaud,   "0"},
    FirstPassKeyword{"PORT1",      K::Port,   "PortBase[1] PortIrq[1]",  SetPort<0>,    ShowPort<0>,    "3F8h 4"},
    FirstPassKeyword{"PORT2",      K::Port,   "PortBase[2] PortIrq[2]",  SetPort<1>,    ShowPort<1>,    "2F8h 3"},
    FirstPassKeyword{"PORT3",      K::Port,   "PortBase[3] PortIrq[3]",  SetPort<2>,    ShowPort<2>,    "3E8h 4"},
    FirstPassKeyword{"PORT4",      K::Port,   "PortBase[4] PortIrq[4]",  SetPort<3>,    ShowPort<3>,    "2E8h 3"},
    FirstPassKeyword{"STATFORE",   K::Number, "StatusFore",              SetStatFore,   ShowStatFore,   "7"},
    FirstPassKeyword{"STATBACK",   K::Number, "StatusBack",              SetStatBack,   ShowStatBack,   "1"},
    FirstPassKeyword{"MAXTIME",    K::Number, "MaxTime",                 SetMaxTime,    ShowMaxTime,    "999"},
    FirstPassKeyword{"COLOR",      K::None,   "LocalColour",             SetColour,     ShowColour,     "true"},
    FirstPassKeyword{"MONO",       K::None,   "LocalColour",             SetMono,       ShowColour,     "true"},
    FirstPassKeyword{"COLOR1",     K::None,   "GraphicsOneIsAnsi",       SetColour1,    ShowColour1,    "false"},
    FirstPassKeyword{"COMPORT",    K::Number, "ComPort",                 SetComPort,    ShowComPort,    "0"},
    FirstPassKeyword{"PAUSECODE",  K::Rest,   "",                        SetPauseCode,  ShowNothing,    ""},
};
// clang-format on

// The value starts one column after the keyword; the bulletin lines are
// accepted and kept, nothing acts on them.
const std::array kSecondPass{
    SecondPassKeyword{"SYSSEC", 8, &SecondPassLines::sysSec, &SecondPassLines::sysSecSeen},
    SecondPassKeyword{"EXTRA", 7, &SecondPassLines::extra, &SecondPassLines::extraSeen},
    SecondPassKeyword{"BULLETIN", 10, &SecondPassLines::bulletin, nullptr},
    SecondPassKeyword{"BULLANSI", 10, &SecondPassLines::bullAnsi, nullptr},
    SecondPassKeyword{"BULLERIP", 10, &SecondPassLines::bullErip, nullptr},
};

}  // namespace

std::span<const FirstPassKeyword> FirstPassKeywords() { return kFirstPass; }

const FirstPassKeyword* FindFirstPassKeyword(std::string_view upperName) {
    for (const FirstPassKeyword& k : kFirstPass)
        if (k.name == upperName) return &k;
    return nullptr;
}

KeyValue TakeKeyValue(KeyValueKind kind, std::string_view word2, std::string_view word3,
                      std::string_view rest) {
    KeyValue v;
    switch (kind) {
    case KeyValueKind::None: break;
    case KeyValueKind::Rest: v.text = rest; break;
    case KeyValueKind::Word: v.text = word2; break;
    case KeyValueKind::Number: v.number = NumberOr0(word2); break;
    case KeyValueKind::Port:
        // The address is written without the "$"; one already there makes it invalid (0).
        v.number = NumberOr0("$" + std::string(word2));
        v.irq = NumberOr0(word3);
        break;
    }
    return v;
}

std::span<const SecondPassKeyword> SecondPassKeywords() { return kSecondPass; }

}  // namespace door
