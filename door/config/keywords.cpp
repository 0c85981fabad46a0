#include "door/config/keywords.h"

#include <array>
#include <cstdio>

#include "door/config/control_file.h"
#include "door/config/line_words.h"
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

constexpr std::array kFirstPass{
    FirstPassKeyword{"SYSOPFIRST", KeyValueKind::Rest, "SysopFirst",
                     [](const KeyValue& v) {
                         Door.SysopFirst = CutTo(v.text, 30);
                         return true;
                     },
                     [] { return Door.SysopFirst; }, "Norvel"},
    FirstPassKeyword{"SYSOPLAST", KeyValueKind::Rest, "SysopLast",
                     [](const KeyValue& v) {
                         Door.SysopLast = CutTo(v.text, 30);
                         return true;
                     },
                     [] { return Door.SysopLast; }, "Quillan"},
    FirstPassKeyword{"BBSNAME", KeyValueKind::Rest, "BbsName",
                     [](const KeyValue& v) {
                         Door.BbsName = CutTo(v.text, 70);
                         return true;
                     },
                     [] { return Door.BbsName; }, "Zenkor Class BBS"},
    FirstPassKeyword{"BBSTYPE", KeyValueKind::Word, "BbsType",
                     [](const KeyValue& v) {
                         int code = BbsTypeCode(v.text);
                         if (code == 0) return false;
                         Door.BbsType = static_cast<uint8_t>(code);
                         return true;
                     },
                     [] { return Num(Door.BbsType); }, "1"},
    FirstPassKeyword{"STATUS", KeyValueKind::Word, "StatusOn",
                     [](const KeyValue& v) {
                         if (v.text != "ON" && v.text != "OFF") return false;
                         Door.StatusOn = v.text == "ON";
                         return true;
                     },
                     [] { return Flag(Door.StatusOn); }, "true"},
    FirstPassKeyword{"FOSSIL", KeyValueKind::None, "UseFossil",
                     [](const KeyValue&) {
                         Door.UseFossil = true;
                         return true;
                     },
                     [] { return Flag(Door.UseFossil); }, "false"},
    FirstPassKeyword{"XFOSSIL", KeyValueKind::None, "UseFossil FossilPreset",
                     [](const KeyValue&) {
                         Door.UseFossil = Door.FossilPreset = true;
                         return true;
                     },
                     [] { return Flag(Door.UseFossil) + " " + Flag(Door.FossilPreset); }, "false false"},
    FirstPassKeyword{"LOCKBAUD", KeyValueKind::Number, "LockedBaud",
                     [](const KeyValue& v) {
                         Door.LockedBaud = static_cast<uint32_t>(v.number);
                         return true;
                     },
                     [] { return Num(Door.LockedBaud); }, "0"},
    FirstPassKeyword{"PORT1", KeyValueKind::Port, "PortBase[1] PortIrq[1]", SetPort<0>, ShowPort<0>,
                     "3F8h 4"},
    FirstPassKeyword{"PORT2", KeyValueKind::Port, "PortBase[2] PortIrq[2]", SetPort<1>, ShowPort<1>,
                     "2F8h 3"},
    FirstPassKeyword{"PORT3", KeyValueKind::Port, "PortBase[3] PortIrq[3]", SetPort<2>, ShowPort<2>,
                     "3E8h 4"},
    FirstPassKeyword{"PORT4", KeyValueKind::Port, "PortBase[4] PortIrq[4]", SetPort<3>, ShowPort<3>,
                     "2E8h 3"},
    FirstPassKeyword{"STATFORE", KeyValueKind::Number, "StatusFore",
                     [](const KeyValue& v) {
                         Door.StatusFore = static_cast<uint8_t>(v.number);
                         return true;
                     },
                     [] { return Num(Door.StatusFore); }, "7"},
    FirstPassKeyword{"STATBACK", KeyValueKind::Number, "StatusBack",
                     [](const KeyValue& v) {
                         Door.StatusBack = static_cast<uint8_t>(v.number);
                         return true;
                     },
                     [] { return Num(Door.StatusBack); }, "1"},
    FirstPassKeyword{"MAXTIME", KeyValueKind::Number, "MaxTime",
                     [](const KeyValue& v) {
                         Door.MaxTime = static_cast<int16_t>(v.number);
                         return true;
                     },
                     [] { return Num(Door.MaxTime); }, "999"},
    FirstPassKeyword{"COLOR", KeyValueKind::None, "LocalColour",
                     [](const KeyValue&) {
                         Door.LocalColour = true;
                         return true;
                     },
                     [] { return Flag(Door.LocalColour); }, "true"},
    FirstPassKeyword{"MONO", KeyValueKind::None, "LocalColour",
                     [](const KeyValue&) {
                         Door.LocalColour = false;
                         return true;
                     },
                     [] { return Flag(Door.LocalColour); }, "true"},
    FirstPassKeyword{"COLOR1", KeyValueKind::None, "GraphicsOneIsAnsi",
                     [](const KeyValue&) {
                         Door.GraphicsOneIsAnsi = true;
                         return true;
                     },
                     [] { return Flag(Door.GraphicsOneIsAnsi); }, "false"},
    FirstPassKeyword{"COMPORT", KeyValueKind::Number, "ComPort",
                     [](const KeyValue& v) {
                         Door.ComPort = static_cast<uint8_t>(v.number);
                         return true;
                     },
                     [] { return Num(Door.ComPort); }, "0"},
    // The BBS's RIPscrip pause text: accepted, nothing acts on it.
    FirstPassKeyword{"PAUSECODE", KeyValueKind::Rest, "", [](const KeyValue&) { return true; },
                     [] { return std::string(); }, ""},
};

constexpr std::array kBbsTypes{
    BbsTypeName{"LOCAL", 1},   BbsTypeName{"QUICK", 3},    BbsTypeName{"PCB12", 4},
    BbsTypeName{"WWIV", 5},    BbsTypeName{"PCB15", 6},    BbsTypeName{"RBBS", 7},
    BbsTypeName{"PHOENIX", 8}, BbsTypeName{"CALLINFO", 9}, BbsTypeName{"PCB14", 10},
    BbsTypeName{"WC30", 11},   BbsTypeName{"DOORSYS", 11}, BbsTypeName{"SPITFIRE", 12},
    BbsTypeName{"2AM", 13},    BbsTypeName{"TRIBBS", 14},  BbsTypeName{"DOOR32", 15},
};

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

std::span<const BbsTypeName> BbsTypeNames() { return kBbsTypes; }

int BbsTypeCode(std::string_view upperName) {
    for (const BbsTypeName& t : kBbsTypes)
        if (t.name == upperName) return t.code;
    return 0;
}

std::span<const SecondPassKeyword> SecondPassKeywords() { return kSecondPass; }

}  // namespace door
