// What every RIPscrip screen is made of: command lines sent with SendLine
// (to the caller and the local console alike), the query line that asks
// the terminal to act on a text variable, outside text made safe inside a
// command, and the copy of the local screen that keeps RIPscrip text off
// the sysop's console around the panels and the sounds.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace door {

// "!|1", ESC, "0000" and the text: RIP_QUERY, processed at once.
std::string RipQuery(std::string_view text);

// Sends each line with SendLine, in order.
void SendRipLines(std::initializer_list<std::string_view> lines);

// Text from outside (names, labels) as it may stand in a command's text:
// "\", "!" and "|" escaped with a backslash as RIPscrip defines, control
// characters left out (a line end would start a command of its own).
std::string RipText(std::string_view text);
// The same for a button label, where "<>" would start the button's host
// command: it is broken up.
std::string RipLabel(std::string_view text);

// The local text screen into SaveBuf and back.
void SaveLocalScreen();
void RestoreLocalScreen();

}  // namespace door
