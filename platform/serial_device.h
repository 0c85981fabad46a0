// The caller's connection as a file descriptor pair: a serial device or
// pseudo-terminal opened by name, or the door's inherited standard input
// and output. Raw 8 data bits, no parity, 1 stop bit; input is read
// without blocking into a receive buffer.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/caller_line.h"

namespace platform {

struct SerialSaved;  // terminal settings to put back

struct SerialDevice {
    int inFd = -1, outFd = -1;
    bool ownsFd = false;  // opened by name (closed at the end)
    bool isTty = false;
    bool hasModemLines = false;  // DCD can be read
    bool ended = false;          // end of file, hang-up or error seen on input
    // Output that blocks (an inherited descriptor is not ours to change) is
    // written only when poll says it can take some, so a peer that stops
    // reading cannot hold the door inside a write.
    bool outBlocks = false;
    int64_t carrierSeenMs = -1000;  // when the other end was last seen open
    std::string rx;                 // received, not yet taken
    size_t rxPos = 0;
    std::shared_ptr<SerialSaved> saved;
};

// Opens a device by name (raw, no controlling terminal); false when it cannot be opened.
bool SerialOpenDevice(SerialDevice& d, const std::string& path);

// Uses standard input and output; with makeRaw a terminal is put in raw mode.
// False when either is not open.
bool SerialAttachStdio(SerialDevice& d, bool makeRaw);

// Whether fd is an open terminal device, which a serial caller's handle must be.
bool SerialHandleUsable(int fd);

// Uses a serial device descriptor the BBS handed over, raw like a device
// opened by name but never closed here. False when fd is not open.
bool SerialAttachHandle(SerialDevice& d, int fd);

// Sets the line to the speed nearest the rate (held within 300-115200); with
// purge both buffers are emptied.
void SerialSetRate(SerialDevice& d, uint32_t rate, bool purge);

// Sends the bytes in as few writes as the line takes them, waiting while it
// cannot take them. False when the carrier dropped while waiting or the line
// took nothing for PeerStallLimitMs.
bool SerialWriteBytes(SerialDevice& d, std::string_view bytes);

bool SerialByteWaiting(SerialDevice& d);
uint8_t SerialReadByte(SerialDevice& d);  // 0 when nothing is waiting

// DCD where the device has modem lines; otherwise "the other end is still open".
bool SerialCarrier(SerialDevice& d);

// Waits until sent, at most timeoutMs.
void SerialDrain(SerialDevice& d, int timeoutMs);
void SerialPurgeOutput(SerialDevice& d);
void SerialPurgeInput(SerialDevice& d);

// Puts the terminal settings back and closes what was opened by name.
void SerialClose(SerialDevice& d);

// The device as a caller line; release is SerialClose.
CallerLine SerialLine(std::shared_ptr<SerialDevice> d);

}  // namespace platform
