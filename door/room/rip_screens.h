// The RIPscrip screens of the room: title, room screen and goodbye.
#pragma once

namespace door {

void SendRipTitleScreen();
void SendRipRoomScreen();
void SendRipGoodbye();

}  // namespace door
