#include "door/io/handle_driver.h"

#include <memory>

#include "door/io/door_start.h"
#include "door/io/exit_cleanup.h"
#include "platform/serial_device.h"
#include "platform/telnet_socket.h"

namespace door {

namespace {

constexpr int kDrainMs = 5000;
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
    d.flushOutput = [link] { platform::TelnetDrain(*link, kDrainMs); };
    d.purgeOutput = [link] { platform::TelnetPurgeOutput(*link); };
    d.closePort = [link] { platform::TelnetRelease(*link); };
    d.eventFd = [link] { return link->fd; };
    return d;
}

SerialDriver DeviceHandleDriver(int fd) {
    auto dev = std::make_shared<platform::SerialDevice>();
    SerialDriver d;
    d.selectPort = [dev, fd](int) { return platform::SerialAttachHandle(*dev, fd); };
    d.setBaud = [dev](uint32_t rate) { platform::SerialSetRate(*dev, UartLineRate(rate), true); };
    d.sendByte = [dev](uint8_t b) {
        if (!platform::SerialWriteByte(*dev, b)) CarrierLost();
    };
    d.sendBytes = [dev](std::string_view bytes) {
        if (!platform::SerialWriteBytes(*dev, bytes)) CarrierLost();
    };
    d.byteWaiting = [dev] { return platform::SerialByteWaiting(*dev); };
    d.receiveByte = [dev] { return platform::SerialReadByte(*dev); };
    d.carrierPresent = [dev] { return platform::SerialCarrier(*dev); };
    d.flushOutput = [dev] { platform::SerialDrain(*dev, kDrainMs); };
    d.purgeOutput = [dev] { platform::SerialPurgeOutput(*dev); };
    d.closePort = [dev] { platform::SerialClose(*dev); };
    d.eventFd = [dev] { return dev->inFd; };
    return d;
}

}  // namespace

SerialDriver HandleDriver(uint8_t commType, int fd) {
    return commType == kCommTelnet ? TelnetDriver(fd) : DeviceHandleDriver(fd);
}

}  // namespace door
