#include "door/io/drop/drop_types.h"

#include <array>

#include "door/io/door_state.h"
#include "door/io/drop/callinfo_bbs.h"
#include "door/io/drop/chain_txt.h"
#include "door/io/drop/door32_sys.h"
#include "door/io/drop/door_sys.h"
#include "door/io/drop/dorinfo.h"
#include "door/io/drop/info_bbs.h"
#include "door/io/drop/jumper_dat.h"
#include "door/io/drop/local_logon.h"
#include "door/io/drop/pcboard_sys.h"
#include "door/io/drop/sfdoors_dat.h"
#include "door/io/drop/tribbs_sys.h"
#include "door/io/text_util.h"

namespace door {

namespace {

// clang-format off
constexpr std::array<DropType, 15> kDropTypes{{
    {"LOCAL",    1,  LocalLogon},
    {"QUICK",    3,  ReadDorinfo},
    {"PCB12",    4,  ReadPcboard12},
    {"WWIV",     5,  ReadChainTxt},
    {"PCB15",    6,  [] { ReadPcboard14(true); }},
    {"RBBS",     7,  ReadDorinfo},
    {"PHOENIX",  8,  ReadInfoBbs},
    {"CALLINFO", 9,  ReadCallinfoBbs},
    {"PCB14",    10, [] { ReadPcboard14(false); }},
    {"WC30",     11, ReadDoorSys},
    {"DOORSYS",  11, ReadDoorSys},
    {"SPITFIRE", 12, ReadSfdoorsDat},
    {"2AM",      13, ReadJumperDat},
    {"TRIBBS",   14, ReadTribbsSys},
    {"DOOR32",   15, ReadDoor32Sys},
}};
// clang-format on

}  // namespace

std::span<const DropType> DropTypes() { return kDropTypes; }

uint8_t DropTypeCode(std::string_view upperName) {
    for (const DropType& t : kDropTypes)
        if (t.name == upperName) return t.code;
    return 0;
}

void ReadDropFile() {
    Door.BaudRate = 0;
    // A code no type has (2, or above 15) reads nothing.
    for (const DropType& type : kDropTypes) {
        if (type.code == Door.BbsType) {
            type.read();
            break;
        }
    }
    Door.FirstName = CutTo(UpperCase(Door.FirstName), 30);
    Door.LastName = CutTo(UpperCase(Door.LastName), 30);
    if (Door.NodeNumber == 0) Door.NodeNumber = 1;
    Door.AnsiCapable = Door.GraphicsMode >= kAnsiGraphics;
    if (Door.TimeAllowed >= 0 && Door.TimeAllowed > Door.MaxTime) Door.TimeAllowed = Door.MaxTime;
}

}  // namespace door
