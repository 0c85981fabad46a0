// The mouse as the PC's mouse driver offers it, built on the terminal's
// mouse reports: reset, the pointer's position and buttons, and per button
// the presses and releases counted since the last question. Positions are
// in the driver's text-mode units, 8 per character cell (x = (column - 1)
// * 8, y = (row - 1) * 8). The terminal draws its own pointer, so there is
// nothing to show or hide.
#pragma once

namespace platform {

// Turns the terminal's mouse reporting on and forgets earlier reports;
// true when a mouse can be reported (the console is a terminal).
bool MouseReset();

struct MouseStatus {
    int buttons = 0;  // bit 0 left, bit 1 right, bit 2 middle: held down now
    int x = 0, y = 0;
};
MouseStatus MousePosition();

// Presses or releases of one button (0 left, 1 right, 2 middle) since the
// last call for that button, with the position of the last one.
struct MouseButtonInfo {
    bool down = false;  // held down now
    int count = 0;
    int x = 0, y = 0;
};
MouseButtonInfo MousePressInfo(int button);
MouseButtonInfo MouseReleaseInfo(int button);

}  // namespace platform
