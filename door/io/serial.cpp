#include "door/io/serial.h"

#include "platform/signals.h"

namespace door {

bool PortInitialised = false;

namespace {
SerialDriver& Current() {
    static SerialDriver driver = NullSerialDriver();
    return driver;
}
}  // namespace

SerialDriver& Serial() { return Current(); }

void SetSerialDriver(SerialDriver driver) { Current() = std::move(driver); }

SerialDriver NullSerialDriver() {
    SerialDriver d;
    d.selectPort = [](int) { return false; };
    d.setBaud = [](uint32_t) {};
    d.sendByte = [](uint8_t) {};
    d.byteWaiting = [] { return false; };
    d.receiveByte = [] { return static_cast<uint8_t>(0); };
    d.carrierPresent = [] { return false; };
    d.flushOutput = [] {};
    d.purgeOutput = [] {};
    d.closePort = [] {};
    d.eventFd = [] { return -1; };
    return d;
}

bool CarrierPresent() { return !platform::SignalHangUp() && Serial().carrierPresent(); }

}  // namespace door
