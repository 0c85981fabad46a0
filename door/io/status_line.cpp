#include "door/io/status_line.h"

#include <string>

#include "door/io/door_state.h"
#include "door/io/end_program.h"
#include "door/io/exit_cleanup.h"
#include "door/io/exit_codes.h"
#include "door/io/local_output.h"
#include "door/io/output.h"
#include "platform/clock.h"
#include "platform/screen.h"

namespace door {

namespace {

constexpr const char* kHelpText =
    " F1=Help Toggel \xB3 F2=Chat \xB3 F7=+5Min \xB3 F8=-5Min \xB3 F10=Eject \xB3";

// Everything drawn on row 25 is local only, in the status colours, with the
// cursor, colours and window put back afterwards.
struct StatusRowScope {
    platform::Screen& s = platform::LocalScreen();
    int col = s.col, row = s.row;
    uint8_t fore = Door.LocalFore, back = Door.LocalBack;

    StatusRowScope() {
        s.cursorVisible = false;
        s.winTop = 1;
        s.winBottom = 25;
        LocalSetForeground(Door.StatusFore);
        LocalSetBackground(Door.StatusBack);
    }
    ~StatusRowScope() {
        LocalSetForeground(fore);
        LocalSetBackground(back);
        s.winTop = 1;
        s.winBottom = 24;
        s.col = col;
        s.row = row > 24 ? 24 : row;
        if (!Door.LocalScreenOff) s.cursorVisible = true;
    }
    void At(int c) { platform::ScreenGotoXY(s, c, 25); }
    void Write(std::string_view text) {
        // The row never wraps: text beyond column 80 is not drawn.
        for (char ch : text) {
            if (s.col == 80 && s.row == 25) {
                s.mem[(24 * 80 + 79) * 2] = static_cast<uint8_t>(ch);
                s.mem[(24 * 80 + 79) * 2 + 1] = s.attr;
                return;
            }
            platform::ScreenPutChar(s, static_cast<uint8_t>(ch));
        }
    }
};

}  // namespace

Elapsed ElapsedBetween(ClockStamp start, ClockStamp now) {
    long h1 = now.hour;
    if (h1 < start.hour) h1 += 24;
    Elapsed e;
    e.total =
        (h1 * 3600 + now.minute * 60 + now.second) - (start.hour * 3600L + start.minute * 60L + start.second);
    e.hours = static_cast<int>(e.total / 3600);
    e.minutes = static_cast<int>((e.total % 3600) / 60);
    e.seconds = static_cast<int>(e.total % 60);
    return e;
}

Elapsed ElapsedNow() {
    platform::ClockTime t = platform::ClockNow();
    return ElapsedBetween(Door.StartTime,
                          ClockStamp{static_cast<int16_t>(t.hour), static_cast<int16_t>(t.minute),
                                     static_cast<int16_t>(t.second)});
}

int16_t MinutesLeft() {
    Elapsed e = ElapsedNow();
    return static_cast<int16_t>(Door.TimeAllowed + Door.TimeAdjust - (e.hours * 60 + e.minutes));
}

void StartTimeBudget() {
    const DoorState start;
    Door.TimeAdjust = start.TimeAdjust;
    Door.MinMinutes = start.MinMinutes;
    Door.TimeCheckOn = true;
}

void StatusUpdate() {
    Elapsed e = ElapsedNow();
    {
        StatusRowScope row;
        if (Door.StatusRedraw) {
            row.At(1);
            platform::ScreenClearToEol(row.s);
            row.Write(Door.FirstName + " " + Door.LastName);
            std::string title = Door.ProgramTitle + " - Node " + std::to_string(Door.NodeNumber);
            row.At(40 - static_cast<int>(title.size()) / 2);
            row.Write(title);
            Door.StatusRedraw = false;
        }
        int16_t left = static_cast<int16_t>(Door.TimeAllowed + Door.TimeAdjust - (e.hours * 60 + e.minutes));
        if (Door.TimeCheckOn && left < Door.MinMinutes) {
            // The row is put back before the run ends.
        } else {
            long seconds = (static_cast<long>(Door.TimeAllowed) + Door.TimeAdjust) * 60 - e.total;
            if (seconds < 0) seconds = 0;
            long ss = seconds % 60;
            row.At(74);
            platform::ScreenClearToEol(row.s);
            row.At(74);
            row.Write(std::to_string(seconds / 60) + ":" + (ss < 10 ? "0" : "") + std::to_string(ss));
            return;
        }
    }
    platform::LocalScreen().cursorVisible = true;
    ExitCleanup(false);
    SendText("\a");
    EndProgram(kExitNormal);
}

void ToggleStatusHelp() {
    {
        StatusRowScope row;
        row.At(1);
        platform::ScreenClearToEol(row.s);
        row.Write(kHelpText);
    }
    if (!Door.HelpShown) {
        Door.HelpShown = true;
    } else {
        Door.HelpShown = false;
        Door.StatusRedraw = true;
    }
}

}  // namespace door
