// The local ANSI interpreter: draws ANSI output on the local console, which
// has no ANSI driver of its own. It writes ordinary characters at the local
// cursor and acts on the cursor, erase and colour sequences it knows; its
// state lives between calls, so a sequence split over two calls still works.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/screen.h"

namespace door {

struct LocalAnsiState {
    bool InEscape = false;
    bool JustSawEsc = false;
    std::string SeqBuffer;  // after the escape byte, starting with "["; max 255
    bool Bold = false;
    bool Blink = false;
    bool ResetSeen = false;
    bool AttrSeen = false;
    bool ForeGiven = false;
    bool BackGiven = false;
    int ForeIndex = 7;
    int SavedColumn = 0, SavedRow = 0;
};

// The colours the interpreter draws in: with colour off they are only
// recorded, as on a monochrome console.
struct LocalPen {
    bool colour = true;
    uint8_t fore = 7, back = 0;
};

// One byte through the interpreter: the screen is drawn on and the pen and
// the state change; nothing else is touched.
void LocalAnsiStep(LocalAnsiState& state, platform::Screen& screen, LocalPen& pen, uint8_t byte);

// The door's interpreter, on the local screen with the door's local colours.
extern LocalAnsiState LocalAnsi;

void LocalAnsiReset();
void LocalAnsiWrite(std::string_view text);
void LocalAnsiWriteChar(uint8_t byte);

}  // namespace door
