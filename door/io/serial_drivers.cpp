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

SerialDriver LineDriver(platform::CallerLine line) {
    SerialDriver d;
    d.sendBytes = [write = line.write](std::string_view bytes) {
        // The carrier dropping while the line is busy is a hang-up like any
        // other: the run ends through the carrier-lost path.
        if (!write(bytes)) CarrierLost();
    };
    d.sendByte = [send = d.sendBytes](uint8_t b) {
        char c = static_cast<char>(b);
        send(std::string_view(&c, 1));
    };
    d.byteWaiting = line.byteWaiting;
    d.receiveByte = line.readByte;
    d.carrierPresent = line.carrier;
    d.flushOutput = [drain = line.drain] { drain(kOutputDrainMs); };
    d.purgeOutput = line.purgeOutput;
    d.closePort = line.release;
    d.eventFd = line.eventFd;
    return d;
}

SerialDriver UartDriver() {
    auto dev = std::make_shared<platform::SerialDevice>();
    auto device = std::make_shared<std::string>();  // the device the port opened
    SerialDriver d = LineDriver(platform::SerialLine(dev));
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
    SerialDriver d = LineDriver(platform::SerialLine(dev));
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
