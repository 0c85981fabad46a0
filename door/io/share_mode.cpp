#include "door/io/share_mode.h"

#include "platform/dos_file.h"
#include "platform/dos_version.h"

namespace door {

void SetShareMode(int kind) {
    // Open-mode bytes for DOS 3 and later, and (second) for older DOS.
    static constexpr uint8_t kModes[5][2] = {
        {0x20, 0x00}, {0x11, 0x01}, {0x02, 0x02}, {0x40, 0x00}, {0x41, 0x01}};
    if (kind < 0 || kind > 4) return;
    bool dos3 = platform::ProbeDosMajor() >= 3;
    Door.OpenModeByte = kModes[kind][dos3 ? 0 : 1];
}

bool FileExists(std::string_view name) { return platform::DosFileReadable(name); }

}  // namespace door
