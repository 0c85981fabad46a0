#include "door/io/local_output.h"

#include <cstdint>
#include <string>

#include "door/io/door_state.h"
#include "door/io/local_ansi.h"
#include "platform/console.h"
#include "platform/screen.h"

namespace door {

namespace {

platform::Screen& Local() { return platform::LocalScreen(); }

}  // namespace

void LocalWrite(std::string_view text) {
    if (Door.LocalScreenOff) {
        // Nothing is drawn, but the cursor goes where the caller's goes: the
        // sysop chat's word wrap is steered by it.
        for (char c : text) platform::ScreenMoveCursor(Local(), static_cast<uint8_t>(c));
        return;
    }
    if (Door.LocalAnsi) {
        LocalAnsiWrite(text);
        return;
    }
    platform::ScreenWrite(Local(), text);
}

void LocalNewLine() {
    if (Door.LocalScreenOff) {
        platform::Screen& s = Local();
        s.col = 1;
        if (s.row < s.winBottom) ++s.row;
        return;
    }
    if (Door.LocalAnsi) {
        LocalAnsiWrite("\r\n");
        return;
    }
    platform::ScreenWrite(Local(), "\r\n");
}

void LocalMessageLine(std::string_view text) {
    LocalWrite(text);
    LocalNewLine();
    platform::ConsoleEchoMessage(std::string(text));
}

void LocalSetForeground(int colour) {
    Door.LocalFore = static_cast<uint8_t>(colour);
    if (Door.LocalColour) platform::ScreenSetForeground(Local(), colour);
}

void LocalSetBackground(int colour) {
    Door.LocalBack = static_cast<uint8_t>(colour);
    if (Door.LocalColour) platform::ScreenSetBackground(Local(), colour);
}

}  // namespace door
