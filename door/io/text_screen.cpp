#include "door/io/text_screen.h"

#include "door/io/colour.h"
#include "door/io/door_state.h"
#include "door/io/keys.h"
#include "door/io/output.h"
#include "door/io/port.h"
#include "door/io/share_mode.h"
#include "platform/text_file.h"

namespace door {

std::string_view ExtensionFor(int graphicsMode) {
    switch (graphicsMode) {
    case kRipGraphics: return ".RIP";
    case kAnsiMusic: return ".MUS";
    case kAnsiGraphics: return ".ANS";
    case kPcGraphics: return ".ASC";
    default: return "";
    }
}

void ShowTextFile(std::string_view name) {
    std::string use(name);
    if (name.find('.') == std::string_view::npos) {
        for (int k = Door.GraphicsMode; k >= 0; --k) {
            std::string candidate = std::string(name) + std::string(ExtensionFor(k));
            if (FileExists(candidate)) {
                use = candidate;
                break;
            }
        }
    }
    platform::TextFile file;
    bool opened = platform::TextOpen(file, use);
    ShowText(name, opened ? &file : nullptr);
}

void ShowText(std::string_view name, platform::TextFile* text) {
    bool savedAnsi = Door.LocalAnsi;
    Door.LocalAnsi = true;
    if (!text) {
        SendLine("File " + std::string(name) + " missing - please inform sysop");
        Door.LocalAnsi = savedAnsi;
        return;
    }
    platform::TextFile& file = *text;
    uint8_t held = ' ';
    while (!platform::TextEof(file)) {
        uint8_t byte = platform::TextReadChar(file);
        if (Door.KeepKeysInDisplays) {
            // Inside the room every other key is typing for the others.
            if (uint8_t stop = DisplayPauseKey(); stop != 0) held = stop;
        } else if (KeyWaiting()) {
            held = WaitKey();
            if (held == 19) held = WaitKey();
        }
        if (held == 11 || held == 3) {
            PurgeOutput();
            SendLine("");
            Door.LocalAnsi = savedAnsi;
            return;
        }
        SendChar(byte);
    }
    Door.LocalAnsi = savedAnsi;
    SetForeground(Door.DefaultFore);
}

}  // namespace door
