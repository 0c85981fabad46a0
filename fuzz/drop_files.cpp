// Every drop-file reader: any file under the name a board type reads ends
// in a caller whose names are upper case and cut to 30, whose time is held
// to MAXTIME, and whose node is 1-255 - or in the drop-file error.
#include <fuzzer/FuzzedDataProvider.h>

#include <vector>
#include <string>

#include "door/io/door_state.h"
#include "door/io/drop/drop_types.h"
#include "format/bbs_types.h"
#include "fuzz/fuzz_door.h"

using door::Door;

namespace {

// The file each reader opens for node 1, by BbsType.
const char* FileOf(uint8_t code) {
    switch (code) {
    case 3:
    case 7: return "DORINFO1.DEF";
    case 4:
    case 6:
    case 10: return "PCBOARD.SYS";
    case 5: return "CHAIN.TXT";
    case 8: return "INFO.BBS";
    case 9: return "CALLINFO.BBS";
    case 11: return "DOOR.SYS";
    case 12: return "SFDOORS.DAT";
    case 13: return "JUMPER.DAT";
    case 14: return "TRIBBS.SYS";
    case 15: return "DOOR32.SYS";
    default: return nullptr;  // the local logon asks the sysop instead
    }
}

// Every type of the drop-type table that reads a file.
std::vector<uint8_t> FileCodes() {
    std::vector<uint8_t> codes;
    for (const format::BbsType& type : format::BbsTypes())
        if (FileOf(type.code)) codes.push_back(type.code);
    return codes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    fuzz::FreshDoor();
    static const std::vector<uint8_t> codes = FileCodes();
    const uint8_t code = codes[input.ConsumeIntegralInRange<size_t>(0, codes.size() - 1)];
    Door.GraphicsOneIsAnsi = input.ConsumeBool();
    Door.MaxTime = input.ConsumeIntegral<int16_t>();
    std::string content = input.ConsumeRemainingBytesAsString();
    fuzz::WriteWorkFile(FileOf(code), content);
    Door.DropDir = fuzz::WorkDir() + "/";
    Door.NodeNumber = 1;
    Door.BbsType = code;
    try {
        door::ReadDropFile();
    } catch (const fuzz::Ended&) {
        return 0;
    }
    FUZZ_CHECK(fuzz::NameKept(Door.FirstName));
    FUZZ_CHECK(fuzz::NameKept(Door.LastName));
    FUZZ_CHECK(Door.NodeNumber >= 1);
    FUZZ_CHECK(Door.TimeAllowed < 0 || Door.TimeAllowed <= Door.MaxTime);
    FUZZ_CHECK(Door.AnsiCapable == (Door.GraphicsMode >= 3));
    FUZZ_CHECK(fuzz::CursorOnScreen());
    return 0;
}
