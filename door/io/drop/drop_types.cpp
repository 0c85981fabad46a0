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

// One row per code; the names of each code are format/bbs_types.h's.
// clang-format off
constexpr std::array<DropReader, 14> kDropReaders{{
    {1,  LocalLogon},
    {3,  ReadDorinfo},
    {4,  ReadPcboard12},
    {5,  ReadChainTxt},
    {6,  [] { ReadPcboard14(true); }},
    {7,  ReadDorinfo},
    {8,  ReadInfoBbs},
    {9,  ReadCallinfoBbs},
    {10, [] { ReadPcboard14(false); }},
    {11, ReadDoorSys},
    {12, ReadSfdoorsDat},
    {13, ReadJumperDat},
    {14, ReadTribbsSys},
    {15, ReadDoor32Sys},
}};
// clang-format on

}  // namespace

std::span<const DropReader> DropReaders() { return kDropReaders; }

void ResetDropFile() { Door.BaudRate = DoorState{}.BaudRate; }

void ReadDropFile() {
    ResetDropFile();
    // A code no type has (2, or above 15) reads nothing.
    for (const DropReader& reader : kDropReaders) {
        if (reader.code == Door.BbsType) {
            reader.read();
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
