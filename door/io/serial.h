// The driver all serial operations of the caller's connection go to: the
// UART driver (a termios device), the FOSSIL driver (the connection on
// standard input and output), the handed-over connection, or, in tests, a
// scripted caller; a UTF-8 caller's translation is put in front of each.
#pragma once

#include "door/io/serial_driver.h"

namespace door {

// The driver all serial operations go to.
SerialDriver& Serial();
void SetSerialDriver(SerialDriver driver);

// A driver with no port: no byte waiting, no carrier, sends go nowhere.
SerialDriver NullSerialDriver();

// The caller is still there: the driver reports the carrier and no hang-up
// signal has arrived.
bool CarrierPresent();

}  // namespace door
