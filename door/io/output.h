// Output to the caller and the local console. Every operation sends to the
// caller first (not in local mode) and then draws locally: nothing when the
// local screen is off (the cursor still moves), through the local ANSI
// interpreter while LocalAnsi is set, or directly at the local cursor.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace door {

// Caller only: checks the carrier (CarrierLost when absent), then sends the bytes.
void SendRaw(std::string_view text);
// What was sent to the caller waits to go out together: it goes at every
// wait for an event, when the port is flushed or released, and when a few
// kilobytes have gathered. Purging the output throws away what waits.
void FlushCallerOutput();
void DiscardCallerOutput();
// Test hook: without buffering every byte goes to the driver at once.
void SetCallerOutputBuffered(bool buffered);
// Caller only: ends the caller's line unless the last byte sent ended one.
// RIPscrip takes "!|" as a command only at the start of a line, so a
// command line that follows a colour change, a cursor move or a screen
// clear starts a line of its own.
void StartCallerLine();
// Caller (unless local mode) and local console; no line end.
void SendText(std::string_view text);
// SendText, then "\r\n" to the caller and a new line locally.
void SendLine(std::string_view text);
// "\x1b[2J"; locally clears the text window (with the banner when the local screen is off).
void ClearScreen();
// "\x1b[K"; locally clears to the end of the line.
void ClearToEol();
// Local cursor first, then "\x1b[" row ";" column "f".
void GotoXY(int column, int row);
// One byte straight to the serial driver (no carrier test); drawn locally.
void SendChar(uint8_t byte);

// Local console only: text at the local cursor as the routing rules draw it.
void LocalWrite(std::string_view text);
void LocalNewLine();
// A message on the local console only, ended by a new line (also echoed
// as plain text when there is no sysop terminal).
void LocalMessageLine(std::string_view text);

// Local colours: recorded in LocalFore/LocalBack, applied when LocalColour is set.
void LocalSetForeground(int colour);
void LocalSetBackground(int colour);

}  // namespace door
