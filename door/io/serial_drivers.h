// The door's driver over a caller line, and the two real serial drivers
// built on it with the platform's serial device: the UART driver opens the
// device named by PARLOUR_COMn (or /dev/ttyS(n-1)), the FOSSIL driver uses
// the connection the BBS left on standard input and output.
#pragma once

#include "door/io/serial.h"
#include "platform/caller_line.h"

namespace door {

// How long the end of a run waits for its last output to leave the line.
constexpr int kOutputDrainMs = 5000;

// The operations every driver over a caller line shares, whatever kind
// the line is: all but selecting the port and setting its speed.
SerialDriver LineDriver(platform::CallerLine line);

SerialDriver UartDriver();
SerialDriver FossilDriver();

}  // namespace door
