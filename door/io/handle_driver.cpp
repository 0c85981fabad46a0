#include "door/io/handle_driver.h"

#include <memory>

#include "door/io/exit_cleanup.h"
#include "door/io/line_rates.h"
#include "door/io/serial_drivers.h"
#include "platform/serial_device.h"
#include "platform/telnet_socket.h"

namespace door {

namespace {

constexpr uint8_t kCommTelnet = 2;

SerialDriver TelnetDriver(int fd) {
    auto link = std::make_shared<platform::TelnetSocket>();
    SerialDriver d;
    d.selectPort = [link, fd](int) { return platform::TelnetAttach(*link, fd); };
    d.setBaud = [](uint32_t) {};  // a socket has no line speed
    d.sendByte = [link](uint8_t b) {
        if (!platform::TelnetWriteByte(*link, b)) CarrierLost();
    };
    d.sendBytes = [link](std::string_view bytes) {
        if (!platform::TelnetWriteBytes(*link, bytes)) CarrierLost();
    };
    d.byteWaiting = [link] { return platform::TelnetByteWaiting(*link); };
    d.receiveByte = [link] { return platform::TelnetReadByte(*link); };
    d.carrierPresent = [link] { return platform::TelnetCarrier(*link); };
    d.flushOutput = [link] { platform::TelnetDrain(*link, kOutputDrainMs); };
    d.purgeOutput = [link] { platform::TelnetPurgeOutput(*link); };
    d.closePort = [link] { platform::TelnetRelease(*link); };
    d.eventFd = [link] { return link->fd; };
    return d;
}

SerialDriver DeviceHandleDriver(int fd) {
    auto dev = std::make_shared<platform::SerialDevice>();
    SerialDriver d = DeviceDriver(dev);
    d.selectPort = [dev, fd](int) { return platform::SerialAttachHandle(*dev, fd); };
    d.setBaud = [dev](uint32_t rate) { platform::SerialSetRate(*dev, UartLineRate(rate), true); };
    return d;
}

}  // namespace

SerialDriver HandleDriver(uint8_t commType, int fd) {
    return commType == kCommTelnet ? TelnetDriver(fd) : DeviceHandleDriver(fd);
}

}  // namespace door
