// The local ANSI interpreter: whatever a display file or another node
// sends, the cursor stays on the screen and inside its window, and a
// sequence never grows past its 255 bytes.
#include <cstdint>

#include "door/io/local_ansi.h"
#include "fuzz/fuzz_door.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::FreshDoor();
    // Some inputs run with the status line's window (rows 1-24), some with the whole screen.
    if (size > 0 && data[0] & 1) platform::ScreenSetWindow(platform::LocalScreen(), 1, 25);
    for (size_t i = 0; i < size; ++i) {
        door::LocalAnsiWriteChar(data[i]);
        FUZZ_CHECK(fuzz::CursorOnScreen());
        FUZZ_CHECK(door::LocalAnsi.SeqBuffer.size() <= 255);
        FUZZ_CHECK(door::LocalAnsi.SavedColumn >= 0 && door::LocalAnsi.SavedColumn <= platform::kScreenCols);
        FUZZ_CHECK(door::LocalAnsi.SavedRow >= 0 && door::LocalAnsi.SavedRow <= platform::kScreenRows);
    }
    return 0;
}
