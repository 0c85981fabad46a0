// The two real serial drivers over the platform's serial device: the UART
// driver opens the device named by PARLOUR_COMn (or /dev/ttyS(n-1)), the
// FOSSIL driver uses the connection the BBS left on standard input and
// output.
#pragma once

#include <memory>

#include "door/io/serial.h"
#include "platform/serial_device.h"

namespace door {

// How long the end of a run waits for its last output to leave the line.
constexpr int kOutputDrainMs = 5000;

// The operations every driver over a serial device shares: all but
// selecting the port and setting its speed.
SerialDriver DeviceDriver(std::shared_ptr<platform::SerialDevice> dev);

SerialDriver UartDriver();
SerialDriver FossilDriver();

}  // namespace door
