#include "door/io/port.h"

#include "door/io/door_state.h"
#include "door/io/output.h"
#include "door/io/serial.h"
#include "platform/event_wait.h"

namespace door {

bool PortInitialised = false;

void OpenPort() {
    PortInitialised = Serial().selectPort(Door.ComPort);
    Serial().setBaud(Door.LockedBaud != 0 ? Door.LockedBaud : Door.BaudRate);
    Door.PortOpen = true;
    platform::EventSetCallerFd(Serial().eventFd());
}

void FlushOutput() {
    FlushCallerOutput();
    Serial().flushOutput();
}
void PurgeOutput() {
    DiscardCallerOutput();
    Serial().purgeOutput();
}
void ClosePort() {
    FlushCallerOutput();
    Serial().closePort();
    platform::EventSetCallerFd(-1);
}

void ResetPort() { PortInitialised = false; }

}  // namespace door
