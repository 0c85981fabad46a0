// The driver for a connection the BBS handed over as a descriptor
// (DOOR32.SYS): a telnet socket or a serial device. The BBS owns the
// descriptor, so closing the port never closes it.
#pragma once

#include <cstdint>

#include "door/io/serial.h"

namespace door {

// commType 2: a telnet socket; 1: a serial device.
SerialDriver HandleDriver(uint8_t commType, int fd);

}  // namespace door
