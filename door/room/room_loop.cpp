#include "door/room/room_loop.h"

#include <string>
#include <vector>

#include "door/io/colour.h"
#include "door/io/door_state.h"
#include "door/io/exit_cleanup.h"
#include "door/io/keys.h"
#include "door/io/output.h"
#include "door/io/status_line.h"
#include "door/io/text_screen.h"
#include "door/io/time_slice.h"
#include "door/room/action_menu.h"
#include "door/room/actions_load.h"
#include "door/room/chat_dir_notices.h"
#include "door/room/incoming.h"
#include "door/room/line_entry.h"
#include "door/room/mailbox.h"
#include "door/room/opening.h"
#include "door/room/presence.h"
#include "door/room/rip/rip_screens.h"
#include "door/room/room_clocks.h"
#include "door/room/room_idle.h"
#include "door/room/room_state.h"
#include "door/room/show_status.h"
#include "platform/clock.h"
#include "platform/event_wait.h"

namespace door {

namespace {

// Lets the gap pass on the clock alone, without a system call.
void AwakeGap() {
    const int64_t until = platform::MonotonicUs() + kAwakeGapUs;
    while (platform::MonotonicUs() < until) {
    }
}

// The room loop's own time check, on the low 8 bits of the minutes left.
void TimeCheck() {
    uint8_t m = static_cast<uint8_t>(MinutesLeft());
    int g = Door.MinMinutes;
    if (m < g + 2) {
        ClearScreen();
        ShowTextFile("time.clr");
        RemovePresenceFile(Door.NodeNumber);
        // The caller has a moment to read, until a key comes.
        int64_t until = platform::MonotonicMs() + kTimeUpReadMs;
        while (!KeyWaiting() && platform::MonotonicMs() < until) SleepUntil(until);
        Room.Leaving = true;
    } else if (m < g + 5 && !Room.TimeWarningShown) {
        Room.TimeWarningShown = true;
        ShowStatus(" " + Door.FirstName + ", you have less than 5 mins remaining here! ");
    } else if (m > g + 5 && Room.TimeWarningShown) {
        ShowStatus(std::string(73, ' '));
        Room.TimeWarningShown = false;
    }
}

void RoomLoop() {
    // What a caller types while a picture or the incoming notice plays is
    // typing for the room.
    Door.KeepKeysInDisplays = true;
    const ExchangeSteps steps = RoomExchangeSteps();
    int64_t movedUs = 0;
    while (!Room.Leaving) {
        // A termination signal ends the run even while the room never idles.
        ServiceSignals();
        platform::EventCollectChanges();
        int16_t shownBefore = Room.ShownCount;
        RoomChangeCheck();
        bool moved = Room.ShownCount != shownBefore;
        if (Room.RoomCount <= 1 && !Room.IncomingShown) IncomingCheck();
        TimeCheck();
        if (!Room.Leaving) moved |= HandleLocalKey();
        if (!Room.Leaving && Room.ActionMenuRequested) {
            moved |= SendPending(steps);
            RunActionChoice(steps);
            moved = true;
        } else if (!Room.Leaving) {
            // The mailbox writes come first: each is one write, and the
            // other ends go on with their next character while this node
            // writes its caller's stream.
            std::vector<int> taken;
            moved |= TakeArrivals(steps, taken);
            moved |= SendPending(steps);
            MarkTaken(taken, steps);
        }
        // What this pass drew reaches the caller before the next pass looks again.
        FlushCallerOutput();
        if (moved) {
            movedUs = platform::MonotonicUs();
        } else if (!Room.Leaving) {
            if (platform::MonotonicUs() - movedUs < kAwakeUs)
                AwakeGap();
            else
                RoomIdle();
        }
    }
    Door.KeepKeysInDisplays = false;
}

void Goodbye() {
    ClearScreen();
    if (Room.RipMode) {
        SendRipGoodbye();
    } else {
        ShowTextFile("PAGE2.ANS");
        GotoXY(44, 4);
        SendShaded(0, Door.SysopFirst + " " + Door.SysopLast + ",", 9);
        GotoXY(21, 5);
        SendShaded(0, Door.BbsName + ".", 9);
    }
    WaitKey();
}

}  // namespace

void RunRoom() {
    LoadActions();
    OpenRoom();
    if (Room.Leaving) return;
    if (!Room.RipMode) ShowStatus(" <<Hit /? for Actions and /X to leave the chatroom! ");
    ChatDirNoticesOnceShown();
    if (!Room.AnsiOk) return;
    RoomLoop();
    RemovePresenceFile(Door.NodeNumber);
    Goodbye();
}

}  // namespace door
