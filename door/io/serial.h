// The serial operations the door needs of the caller's connection, and the
// driver that carries them out: the UART driver (a termios device), the
// FOSSIL driver (the connection on standard input and output), or, in
// tests, a scripted caller.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

namespace door {

struct SerialDriver {
    std::function<bool(int port)> selectPort;  // open port n; true when initialised
    std::function<void(uint32_t rate)> setBaud;
    std::function<void(uint8_t byte)> sendByte;
    std::function<void(std::string_view bytes)> sendBytes;  // several at once (sendByte each when unset)
    std::function<bool()> byteWaiting;
    std::function<uint8_t()> receiveByte;
    std::function<bool()> carrierPresent;
    std::function<void()> flushOutput;
    std::function<void()> purgeOutput;
    std::function<void()> closePort;
    std::function<int()> eventFd;  // descriptor to wait on, or -1
};

// The driver all serial operations go to.
SerialDriver& Serial();
void SetSerialDriver(SerialDriver driver);

// A driver with no port: no byte waiting, no carrier, sends go nowhere.
SerialDriver NullSerialDriver();

// Whether the last SelectPort initialised the port.
extern bool PortInitialised;

}  // namespace door

namespace door {

// The caller is still there: the driver reports the carrier and no hang-up
// signal has arrived.
bool CarrierPresent();

}  // namespace door
