#include "door/room/rip_screens.h"

namespace door {

// The graphical screens for RIPscrip terminals are not built yet: a RIPscrip
// caller sees the ANSI room inside the terminal's text window meanwhile.
void SendRipTitleScreen() {}
void SendRipRoomScreen() {}
void SendRipGoodbye() {}

}  // namespace door
