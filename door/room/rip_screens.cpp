#include "door/room/rip_screens.h"

namespace door {

void SendRipTitleScreen() {}
void SendRipRoomScreen() {}
void SendRipGoodbye() {}

}  // namespace door
