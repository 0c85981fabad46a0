// The driver's state is replayed from the terminal's reports each time a
// question is asked, so the answers are as fresh as the input read so far.
#include "platform/mouse.h"

#include "platform/console.h"

namespace platform {

namespace {

struct Counter {
    int count = 0;
    int x = 0, y = 0;
};

struct Mouse {
    bool present = false;
    int buttons = 0;
    int x = 0, y = 0;
    Counter presses[3], releases[3];
};

Mouse& State() {
    static Mouse mouse;
    return mouse;
}

// Terminal buttons (0 left, 1 middle, 2 right) in the driver's order (0 left, 1 right, 2 middle).
constexpr int kDriverButton[3] = {0, 2, 1};

void Apply(Mouse& m, const MouseReport& r) {
    m.x = (r.col - 1) * 8;
    m.y = (r.row - 1) * 8;
    if (r.wheel || r.motion) return;
    if (r.button < 0) {  // a release that does not say which button: all of them
        for (int b = 0; b < 3; ++b)
            if (m.buttons & (1 << b)) m.releases[b] = {m.releases[b].count + 1, m.x, m.y};
        m.buttons = 0;
        return;
    }
    if (r.button > 2) return;
    int b = kDriverButton[r.button];
    Counter& c = r.press ? m.presses[b] : m.releases[b];
    c = {c.count + 1, m.x, m.y};
    if (r.press)
        m.buttons |= 1 << b;
    else
        m.buttons &= ~(1 << b);
}

Mouse& Pumped() {
    Mouse& m = State();
    MouseReport r;
    while (ConsoleReadMouse(r))
        if (m.present) Apply(m, r);
    return m;
}

MouseButtonInfo Take(Counter& c, bool down) {
    MouseButtonInfo info{down, c.count, c.x, c.y};
    c.count = 0;
    return info;
}

}  // namespace

bool MouseReset() {
    Mouse& m = State();
    m = Mouse{};
    m.present = ConsoleKindNow() != ConsoleKind::None;
    if (m.present) ConsoleSetMouseReporting(true);
    MouseReport r;
    while (ConsoleReadMouse(r)) {
    }
    return m.present;
}

MouseStatus MousePosition() {
    Mouse& m = Pumped();
    return {m.buttons, m.x, m.y};
}

MouseButtonInfo MousePressInfo(int button) {
    Mouse& m = Pumped();
    if (button < 0 || button > 2) return {};
    return Take(m.presses[button], (m.buttons >> button) & 1);
}

MouseButtonInfo MouseReleaseInfo(int button) {
    Mouse& m = Pumped();
    if (button < 0 || button > 2) return {};
    return Take(m.releases[button], (m.buttons >> button) & 1);
}

}  // namespace platform
