// Every drop-file reader: any file under the name a board type reads ends
// in a caller whose names are upper case and cut to 30, whose time is held
// to MAXTIME, and whose node is 1-255 - or in the drop-file error.
#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <string>

#include "door/io/door_state.h"
#include "door/io/drop_file.h"
#include "fuzz/fuzz_door.h"

using door::Door;

namespace {

struct Reader {
    int bbsType;
    const char* file;  // as the reader names it for node 1
};

constexpr std::array<Reader, 12> kReaders{{
    {3, "DORINFO1.DEF"},
    {7, "DORINFO1.DEF"},
    {4, "PCBOARD.SYS"},
    {5, "CHAIN.TXT"},
    {6, "PCBOARD.SYS"},
    {10, "PCBOARD.SYS"},
    {8, "INFO.BBS"},
    {9, "CALLINFO.BBS"},
    {11, "DOOR.SYS"},
    {12, "SFDOORS.DAT"},
    {13, "JUMPER.DAT"},
    {14, "TRIBBS.SYS"},
}};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    fuzz::FreshDoor();
    const Reader& reader = kReaders[input.ConsumeIntegralInRange<size_t>(0, kReaders.size() - 1)];
    Door.GraphicsOneIsAnsi = input.ConsumeBool();
    Door.MaxTime = input.ConsumeIntegral<int16_t>();
    std::string content = input.ConsumeRemainingBytesAsString();
    fuzz::WriteWorkFile(reader.file, content);
    Door.DropDir = fuzz::WorkDir() + "/";
    Door.NodeNumber = 1;
    Door.BbsType = static_cast<uint8_t>(reader.bbsType);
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
