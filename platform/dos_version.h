// The answers the platform gives to the multitasker probes: Linux is the
// multitasker, and it presents itself as a plain DOS 5 or later.
#pragma once

#include <cstdint>

namespace platform {

// INT 21h AX=2B01h (DESQview presence): AL; 0xFF means absent.
inline uint8_t ProbeDesqview() { return 0xFF; }
// INT 2Fh AX=1600h (Windows enhanced mode): AL; 0 means absent.
inline uint8_t ProbeWindows() { return 0x00; }
// INT 21h AH=30h: DOS major version.
inline uint8_t ProbeDosMajor() { return 5; }
// INT 21h AX=3306h: BX, the true version (minor in the high byte).
inline uint16_t ProbeTrueVersion() { return 0x0005; }

}  // namespace platform
