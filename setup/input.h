// Waiting for the sysop: one key or one mouse click, whichever comes first.
// While it waits the screen is drawn and the program stays idle; a
// termination signal or the terminal going away ends the run there.
#pragma once

#include <cstdint>

namespace setup {

constexpr uint8_t kEnter = 13;
constexpr uint8_t kEsc = 27;
constexpr uint8_t kBackspace = 8;
constexpr uint8_t kF1 = 59;  // extended key codes
constexpr uint8_t kF2 = 60;
constexpr uint8_t kF3 = 61;

struct Event {
    uint8_t key = 0;  // the character (code page 437), 0 when none
    uint8_t ext = 0;  // the extended key's code, 0 when none
    bool click = false;
    int col = 0, row = 0;  // where the click was released
    int gridNumber = 0;    // a BBS-type grid cell clicked (then key is Enter)
};

// Waits for one key or click. With `legend`, a click on the title screen's
// legend (row 20) gives its key: F1, F2, F3 or Esc.
Event WaitEvent(bool legend = true);

// Draws the screen, then waits this long.
void Pause(int ms);

// True for the keys that erase: Backspace, and DEL, which most terminals send for it.
inline bool IsBackspace(uint8_t key) { return key == kBackspace || key == 127; }

// True for a character that may be typed into a field (no control codes).
inline bool IsTypable(uint8_t key) { return key >= 32 && key != 127; }

// ASCII letters in upper case.
inline uint8_t UpperKey(uint8_t key) {
    return key >= 'a' && key <= 'z' ? static_cast<uint8_t>(key - 32) : key;
}

}  // namespace setup
