// The two real serial drivers over the platform's serial device: the UART
// driver opens the device named by PARLOUR_COMn (or /dev/ttyS(n-1)), the
// FOSSIL driver uses the connection the BBS left on standard input and
// output.
#pragma once

#include "door/io/serial.h"

namespace door {

SerialDriver UartDriver();
SerialDriver FossilDriver();

}  // namespace door
