#include "door/io/multitasker.h"

#include <cstdint>

#include "door/io/door_state.h"
#include "platform/dos_version.h"

namespace door {

std::string_view MultitaskerName(int kind) {
    switch (kind) {
    case 1: return "DESQview Detected";
    case 2: return "Windows 3.xx Detected";
    case 3: return "OS/2 Detected";
    case 4: return "Win/NT Detected";
    case 5: return "Dos 5.0 with Network Detected";
    case 6: return "Dos 5.0+ Detected";
    default: return "No Multiplexer Detected";
    }
}

void DetectMultitasker() {
    uint8_t kind = 0;
    if (platform::ProbeDesqview() != 0xFF) {
        kind = 1;
    } else {
        uint8_t al = platform::ProbeWindows();
        if (al != 0x00 && al != 0x01 && al != 0x80 && al != 0xFF) {
            kind = 2;
        } else {
            uint8_t major = platform::ProbeDosMajor();
            if (major == 10 || major == 20) {
                kind = 3;
            } else if (major >= 5 && major <= 9) {
                uint16_t bx = platform::ProbeTrueVersion();
                if (bx == 0x3205)
                    kind = 4;
                else if ((bx & 0xFF) > 4)
                    kind = 5;
            }
        }
    }
    Door.Multitasker = kind;
}

}  // namespace door
