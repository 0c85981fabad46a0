// The sysop's split-screen chat with the caller on rows 19-24.
#pragma once

namespace door {

void SysopChat();
void ChatScroll(bool newLine);

}  // namespace door
