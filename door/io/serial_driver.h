// The serial operations the door needs of the caller's connection, as one
// record of steps a driver fills in.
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
    // A new descriptor of the line for an outside program, or -1 when it
    // cannot be had; unset: the program uses the door's standard input and
    // output, which are the line (FOSSIL).
    std::function<int()> lineForProgram;
};

}  // namespace door
