// The local ANSI interpreter: draws ANSI output on the local console, which
// has no ANSI driver of its own. It writes ordinary characters at the local
// cursor and acts on the cursor, erase and colour sequences it knows; its
// state lives between calls, so a sequence split over two calls still works.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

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

extern LocalAnsiState LocalAnsi;

void LocalAnsiReset();
void LocalAnsiWrite(std::string_view text);
void LocalAnsiWriteChar(uint8_t byte);

}  // namespace door
