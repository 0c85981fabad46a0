#include "door/io/serial_drivers.h"

#include <cstdlib>
#include <memory>
#include <string>

#include "door/io/door_state.h"
#include "door/io/exit_cleanup.h"
#include "door/io/line_rates.h"
#include "platform/line_program.h"
#include "platform/serial_device.h"

namespace door {

namespace {

std::string UartDeviceName(int port) {
    std::string var = "PARLOUR_COM" + std::to_string(port);
    const char* name = std::getenv(var.c_str());
    if (name && *name) return name;
    return "/dev/ttyS" + std::to_string(port - 1);
}

}  // namespace

SerialDriver DeviceDriver(std::shared_ptr<platform::SerialDevice> dev) {
    SerialDriver d;
    d.sendByte = [dev](uint8_t b) {
        // The carrier dropping while the line is busy is a hang-up like any
        // other: the run ends through the carrier-lost path.
        if (!platform::SerialWriteByte(*dev, b)) CarrierLost();
    };
    d.sendBytes = [dev](std::string_view bytes) {
        if (!platform::SerialWriteBytes(*dev, bytes)) CarrierLost();
    };
    d.byteWaiting = [dev] { return platform::SerialByteWaiting(*dev); };
    d.receiveByte = [dev] { return platform::SerialReadByte(*dev); };
    d.carrierPresent = [dev] { return platform::SerialCarrier(*dev); };
    d.flushOutput = [dev] { platform::SerialDrain(*dev, kOutputDrainMs); };
    d.purgeOutput = [dev] { platform::SerialPurgeOutput(*dev); };
    d.closePort = [dev] { platform::SerialClose(*dev); };
    d.eventFd = [dev] { return dev->inFd; };
    return d;
}

SerialDriver UartDriver() {
    auto dev = std::make_shared<platform::SerialDevice>();
    auto device = std::make_shared<std::string>();  // the device the port opened
    SerialDriver d = DeviceDriver(dev);
    d.selectPort = [dev, device](int port) {
        platform::SerialClose(*dev);
        device->clear();
        if (port < 1 || port > 4) return false;
        *device = UartDeviceName(port);
        return platform::SerialOpenDevice(*dev, *device);
    };
    d.lineForProgram = [device] { return device->empty() ? -1 : platform::LineOpenForProgram(*device); };
    d.setBaud = [dev](uint32_t rate) { platform::SerialSetRate(*dev, UartLineRate(rate), true); };
    return d;
}

SerialDriver FossilDriver() {
    auto dev = std::make_shared<platform::SerialDevice>();
    SerialDriver d = DeviceDriver(dev);
    d.selectPort = [dev](int) {
        if (Door.FossilPreset) {
            // The BBS set the connection up: it counts as initialised as it is.
            platform::SerialAttachStdio(*dev, false);
            platform::SerialPurgeOutput(*dev);
            platform::SerialPurgeInput(*dev);
            return true;
        }
        return platform::SerialAttachStdio(*dev, true);
    };
    d.setBaud = [dev](uint32_t rate) {
        if (!Door.FossilPreset) platform::SerialSetRate(*dev, FossilLineRate(rate), false);
    };
    return d;
}

}  // namespace door
