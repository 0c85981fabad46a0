// The caller's connection as the door drives it, whichever kind carries it:
// a serial device (serial_device.h) or a telnet socket (telnet_socket.h).
// Each kind fills in the same operations, so what is built over a caller's
// connection is written once for both. Opening or taking over the
// connection is the kind's own step and stays outside.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

namespace platform {

struct CallerLine {
    // Sends the bytes, waiting while the line cannot take them. False once
    // the other end has gone or has taken nothing for PeerStallLimitMs.
    std::function<bool(std::string_view bytes)> write;
    std::function<bool()> byteWaiting;
    std::function<uint8_t()> readByte;  // 0 when nothing is waiting
    // The other end is still there; bytes it sent before going are still
    // delivered first.
    std::function<bool()> carrier;
    std::function<void(int timeoutMs)> drain;  // waits until sent, at most timeoutMs
    std::function<void()> purgeOutput;
    // The line speed nearest the rate, with purge both buffers emptied; a
    // socket has no line speed and ignores it.
    std::function<void(uint32_t rate, bool purge)> setRate;
    // Done with the connection: what was opened by name is closed, what was
    // handed over is let go and stays open.
    std::function<void()> release;
    std::function<int()> eventFd;  // the descriptor the caller's input arrives on
};

}  // namespace platform
