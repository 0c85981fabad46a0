// "actions.dat": any file loads at most 13 actions, each one a level the
// room reaches and texts of at most 255 bytes, and the letter menu and the
// ACTION box drawn from them keep the cursor on the screen.
#include <fuzzer/FuzzedDataProvider.h>

#include <string>

#include "door/io/door_state.h"
#include "door/room/action_menu.h"
#include "door/room/action_send.h"
#include "door/room/actions_load.h"
#include "door/room/room_state.h"
#include "door/room/run_reset.h"
#include "fuzz/fuzz_door.h"

using door::Room;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    fuzz::FreshDoor();
    fuzz::InWorkDir here;
    door::ResetRoomRun();
    Room.RoomLevel = input.ConsumeIntegral<uint16_t>();
    std::string target = input.ConsumeRandomLengthString(40);
    fuzz::WriteWorkFile("actions.dat", input.ConsumeRemainingBytesAsString());
    door::LoadActions();
    FUZZ_CHECK(door::ActionCount >= 0 && door::ActionCount <= door::kMaxActions);
    for (int i = 1; i <= door::ActionCount; ++i) {
        const door::ActionRecord& r = door::ActionTable[i];
        FUZZ_CHECK(r.MenuName.size() <= 255 && r.Text.size() <= 255 && r.PictureFile.size() <= 255);
        FUZZ_CHECK(r.MinLevel <= static_cast<int32_t>(Room.RoomLevel));
        FUZZ_CHECK(door::ActionOfLetter(static_cast<uint8_t>(door::ActionLetter(i))) == i);
    }
    Room.Window[2].WindowTop = 13;
    for (int i = 1; i <= door::ActionCount; ++i) {
        door::ShowAction(2, i, target);
        FUZZ_CHECK(fuzz::CursorOnScreen());
        for (const std::string& line : Room.Window[2].WindowText) FUZZ_CHECK(line.size() <= 255);
    }
    door::ChooseLetter("ACTIONS", door::LetterList::Actions);
    FUZZ_CHECK(fuzz::CursorOnScreen());
    return 0;
}
