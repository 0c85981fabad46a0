// The control file's two passes and the command line: any file and any
// arguments end in settings within their bounds, or in a configuration
// error that ends the run; never in a fault.
#include <fuzzer/FuzzedDataProvider.h>

#include <string>
#include <vector>

#include "door/config/load_control.h"
#include "door/config/room_settings.h"
#include "door/io/door_state.h"
#include "door/io/program_arguments.h"
#include "fuzz/fuzz_door.h"

using door::Door;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    fuzz::FreshDoor();
    fuzz::InWorkDir here;
    std::vector<std::string> args;
    int count = input.ConsumeIntegralInRange(0, 4);
    for (int i = 0; i < count; ++i) args.push_back(input.ConsumeRandomLengthString(40));
    std::string control = input.ConsumeRemainingBytesAsString();
    fuzz::WriteWorkFile("PARLOUR.CTL", control);
    door::SetProgramArguments(args);

    try {
        door::LoadControlFile("PARLOUR.CTL");
        FUZZ_CHECK(Door.SysopFirst.size() <= 30);
        FUZZ_CHECK(Door.SysopLast.size() <= 30);
        FUZZ_CHECK(Door.BbsName.size() <= 70);
        FUZZ_CHECK(Door.DropDir.size() <= 255);
        FUZZ_CHECK(door::Loader.ConfigSuffix.size() <= 2);
    } catch (const fuzz::Ended&) {
    }
    try {
        door::RoomSettings settings = door::ReadRoomSettings("PARLOUR");
        FUZZ_CHECK(settings.Extra.size() <= 255);
        for (char c : settings.Extra) FUZZ_CHECK(!(c >= 'a' && c <= 'z'));
    } catch (const fuzz::Ended& ended) {
        FUZZ_CHECK(ended.code == 1);
    }
    FUZZ_CHECK(fuzz::CursorOnScreen());
    return 0;
}
