// Output to the caller and the local console. Every operation sends to the
// caller first (not in local mode) and then draws locally by the rules of
// the local console's own output (local_output.h).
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

// Clears rows first..last from the column on, to the caller and locally.
void ClearLines(int column, int first, int last);

}  // namespace door
