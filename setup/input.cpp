#include "setup/input.h"

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/event_wait.h"
#include "platform/mouse.h"
#include "platform/signals.h"
#include "setup/type_grid.h"
#include "setup/setup_flow.h"
#include "setup/setup_state.h"

namespace setup {

namespace {

// How long one idle wait lasts at most: short enough that a lone Esc and
// a mouse report are noticed at once.
constexpr int kIdleMs = 20;

// The legend on row 20 of the title screen.
struct LegendKey {
    int from, to;
    uint8_t key, ext;
};
constexpr int kLegendRow = 20;
constexpr LegendKey kLegend[] = {
    {6, 16, 0, kF1},
    {17, 43, 0, kF2},
    {44, 59, 0, kF3},
    {62, 71, kEsc, 0},
};

// Ends the run when it cannot go on: a termination signal, a hang-up, or a
// terminal that has gone. Nothing is saved; the old file stays as it was.
void EndIfGone() {
    if (platform::SignalTerminate() || platform::SignalHangUp() || platform::ConsoleInputFd() < 0)
        EndSetup(0);
}

// A terminal sends typed letters beyond ASCII as UTF-8: the bytes of one
// character arrive together and become its code page 437 byte, or nothing.
uint8_t Utf8Key(uint8_t lead) {
    int extra = (lead & 0xE0) == 0xC0 ? 1 : (lead & 0xF0) == 0xE0 ? 2 : (lead & 0xF8) == 0xF0 ? 3 : -1;
    if (extra < 0) return 0;
    char32_t cp = lead & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        uint8_t next = platform::ConsolePeekKey();
        if ((next & 0xC0) != 0x80) return 0;
        platform::ConsoleReadKey();
        cp = (cp << 6) | (next & 0x3F);
    }
    int byte = platform::UnicodeToCp437(cp);
    return byte >= 128 ? static_cast<uint8_t>(byte) : 0;
}

// Reads one key; false when it gives nothing (an unknown sequence).
bool ReadKey(Event& e) {
    uint8_t key = platform::ConsoleReadKey();
    if (key == 0) {
        e.ext = platform::ConsoleReadKey();
        return e.ext != 0;
    }
    if (key >= 0x80) key = Utf8Key(key);
    e.key = key;
    return key != 0;
}

Event Click(int col, int row, bool legend) {
    Event e;
    e.click = true;
    e.col = col;
    e.row = row;
    if (legend && row == kLegendRow) {
        for (const LegendKey& l : kLegend)
            if (col >= l.from && col <= l.to) {
                e.key = l.key;
                e.ext = l.ext;
            }
    }
    if (Setup().gridShown) {
        e.gridNumber = GridNumberAt(col, row);
        if (e.gridNumber != 0) e.key = kEnter;
    }
    return e;
}

// Waits for the left button to come up after a press; the click counts
// where it was released.
Event AwaitRelease(bool legend) {
    for (;;) {
        EndIfGone();
        platform::MouseButtonInfo up = platform::MouseReleaseInfo(0);
        if (up.count > 0) return Click(up.x / 8 + 1, up.y / 8 + 1, legend);
        platform::EventWait(kIdleMs);
    }
}

}  // namespace

Event WaitEvent(bool legend) {
    for (;;) {
        EndIfGone();
        platform::ConsoleFlush();
        if (platform::ConsoleKeyPressed()) {
            Event e;
            if (ReadKey(e)) return e;
            continue;
        }
        if (Setup().mouse) {
            // A press counts even when it was released before this look:
            // a terminal often reports both at once.
            platform::MouseButtonInfo down = platform::MousePressInfo(0);
            if (down.down) platform::MouseReleaseInfo(0);  // earlier releases are not this click's
            if (down.down || down.count > 0) return AwaitRelease(legend);
        }
        platform::EventWait(kIdleMs);
    }
}

void Pause(int ms) {
    platform::ConsoleFlush();
    platform::DelayMs(ms);
}

}  // namespace setup
