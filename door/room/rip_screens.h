// The RIPscrip screens of the room: title, room screen and goodbye.
#pragma once

namespace door {

// The RIPscrip title, room, panels and goodbye are not built yet; until
// they are, a RIPscrip caller gets the ANSI room, which a RIPscrip terminal
// shows in its text window, rather than a room with its menus missing.
inline constexpr bool kRipScreensReady = false;

void SendRipTitleScreen();
void SendRipRoomScreen();
void SendRipGoodbye();

}  // namespace door
