#include "door/io/handle_driver.h"

#include <functional>
#include <memory>

#include "door/io/line_rates.h"
#include "door/io/serial_drivers.h"
#include "platform/caller_line.h"
#include "platform/serial_device.h"
#include "platform/telnet_socket.h"

namespace door {

namespace {

constexpr uint8_t kCommTelnet = 2;

// The handed-over descriptor as a caller line, and the step that takes it over.
struct HandedLine {
    platform::CallerLine line;
    std::function<bool()> takeOver;
};

HandedLine TelnetHandle(int fd) {
    auto link = std::make_shared<platform::TelnetSocket>();
    return {platform::TelnetLine(link), [link, fd] { return platform::TelnetAttach(*link, fd); }};
}

HandedLine DeviceHandle(int fd) {
    auto dev = std::make_shared<platform::SerialDevice>();
    return {platform::SerialLine(dev), [dev, fd] { return platform::SerialAttachHandle(*dev, fd); }};
}

}  // namespace

SerialDriver HandleDriver(uint8_t commType, int fd) {
    HandedLine handed = commType == kCommTelnet ? TelnetHandle(fd) : DeviceHandle(fd);
    SerialDriver d = LineDriver(handed.line);
    d.selectPort = [takeOver = handed.takeOver](int) { return takeOver(); };
    d.setBaud = [setRate = handed.line.setRate](uint32_t rate) { setRate(UartLineRate(rate), true); };
    return d;
}

}  // namespace door
