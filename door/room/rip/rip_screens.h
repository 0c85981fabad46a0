// The RIPscrip screens of the room: the title screen with the door's logo,
// the room screen with its "Actions" and "Leave" buttons (the chat itself
// is the text screen, which the terminal shows in the RIP text window set
// by kRipChatWindow), and the farewell. The lines are RIPscrip 1.54
// commands; version-2 terminals get a named font, a picture and sounds as
// well.
#pragma once

namespace door {

// RIP_TEXT_WINDOW (7,6)-(86,30), no wrap, font size 1: where the chat is.
inline constexpr const char* kRipChatWindow = "!|w07062E0U01";
// RIP_TEXT_WINDOW (0,0)-(0,0): no text window while graphics are drawn.
inline constexpr const char* kRipNoTextWindow = "!|w0000000000";

// After GotoXY(1, 25), SetColor(0, 0) and ClearScreen; delivers the logo.
void SendRipTitleScreen();
// After the caller's Enter on the title screen.
void SendRipRoomScreen();
// The farewell after ClearScreen; delivers the sysop's photo (version 2)
// or the earth icon.
void SendRipGoodbye();

}  // namespace door
