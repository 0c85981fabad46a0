#include "door/io/sysop_keys.h"

#include "door/io/colour.h"
#include "door/io/door_state.h"
#include "door/io/exit_cleanup.h"
#include "door/io/output.h"
#include "door/io/status_line.h"
#include "door/io/sysop_chat.h"
#include "door/io/time_slice.h"

namespace door {

uint8_t SysopFunctionKey(int n) {
    switch (n) {
    case 1: ToggleStatusHelp(); return 0;
    case 2:
        if (Door.InSysopChat) return 0;
        Door.InSysopChat = true;
        SysopChat();
        Door.InSysopChat = false;
        return 3;
    case 7: Door.TimeAdjust = static_cast<int16_t>(Door.TimeAdjust + 5); return 0;
    case 8: Door.TimeAdjust = static_cast<int16_t>(Door.TimeAdjust - 5); return 0;
    case 10:
        EjectCaller();
        ExitCleanup(true);
        return 0;
    default: return 0;
    }
}

void EjectCaller() {
    SendLine("");
    SendLine("");
    SetColor(kWhite, kBlack);
    SendText("The SYSOP has terminated the game and is returning you to the BBS!");
    PauseMs(500);
}

}  // namespace door
