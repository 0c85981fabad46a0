#include "door/io/serial.h"

#include "door/io/utf8_caller.h"
#include "platform/signals.h"

namespace door {

namespace {

// A driver that sends one byte at a time sends several the same way.
SerialDriver WithSendBytes(SerialDriver driver) {
    if (!driver.sendBytes && driver.sendByte)
        driver.sendBytes = [send = driver.sendByte](std::string_view bytes) {
            for (char c : bytes) send(static_cast<uint8_t>(c));
        };
    return driver;
}

SerialDriver& Current() {
    static SerialDriver driver = WithSendBytes(NullSerialDriver());
    return driver;
}

}  // namespace

SerialDriver& Serial() { return Current(); }

// Whatever the driver, a UTF-8 caller's bytes are translated in front of it.
void SetSerialDriver(SerialDriver driver) { Current() = Utf8CallerDriver(WithSendBytes(std::move(driver))); }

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
