#include "door/io/drop/door32_sys.h"

#include <array>
#include <string>

#include "door/io/door_state.h"
#include "door/io/drop/drop_lines.h"
#include "door/io/drop/name_split.h"
#include "door/io/text_util.h"
#include "platform/serial_device.h"
#include "platform/telnet_socket.h"

namespace door {

namespace {

constexpr int kCommLocal = 0, kCommSerial = 1, kCommTelnet = 2;

// Line 10 to GraphicsMode. AVATAR terminals read ANSI as well, and the door
// only speaks ANSI; a "maximum" terminal is asked about RIPscrip as usual.
constexpr std::array<uint8_t, 5> kEmulationModes{
    1,  // 0 ASCII
    3,  // 1 ANSI
    3,  // 2 AVATAR
    5,  // 3 RIP
    3,  // 4 MAX
};

int32_t Number(std::string_view line) { return DecimalOr0(TrimLeft(TrimRight(line))); }

bool IsDigits(std::string_view text) {
    if (text.empty()) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

}  // namespace

void ReadDoor32Sys() {
    DropLines file = OpenDropLines("Opening \"DOOR32.SYS\".", "DOOR32.SYS", "Cannot load DOOR32.SYS");
    int32_t comm = Number(file.Line(1));
    int32_t handle = Number(file.Line(2));
    const std::string lineOne = TrimLeft(TrimRight(file.Line(1)));
    const std::string lineTwo = TrimLeft(TrimRight(file.Line(2)));
    if (!IsDigits(lineOne) || (comm != kCommLocal && comm != kCommSerial && comm != kCommTelnet))
        DropFileError("DOOR32.SYS line 1: the comm type is not 0, 1 or 2");
    if (comm != kCommLocal && !IsDigits(lineTwo))
        DropFileError("DOOR32.SYS line 2: the handle is not a descriptor number");
    // The handle names one of the door's own descriptors: only the kind of
    // connection the comm type promises is taken.
    if (comm == kCommTelnet && !platform::TelnetHandleUsable(handle))
        DropFileError("DOOR32.SYS line 2: handle " + lineTwo + " is not a connected socket");
    if (comm == kCommSerial && !platform::SerialHandleUsable(handle))
        DropFileError("DOOR32.SYS line 2: handle " + lineTwo + " is not an open serial device");
    Door.CommType = static_cast<uint8_t>(comm);
    Door.CommHandle = comm == kCommLocal ? -1 : handle;
    Door.LocalMode = comm == kCommLocal;
    Door.BaudRate = static_cast<uint32_t>(Number(file.Line(3)));
    // The room shows the name callers know each other by; the real name
    // stands in only when the board has no alias for the caller.
    std::string alias = TrimRight(file.Line(7));
    NameSplit(alias.empty() ? TrimRight(file.Line(6)) : alias, Door.FirstName, Door.LastName);
    Door.SecurityLevel = Low16(Number(file.Line(8)));
    Door.TimeAllowed = Low16(Number(file.Line(9)));
    int32_t emulation = Number(file.Line(10));
    Door.GraphicsMode = emulation >= 0 && emulation < static_cast<int32_t>(kEmulationModes.size())
                            ? kEmulationModes[static_cast<size_t>(emulation)]
                            : 1;
    int32_t node = Number(file.Line(11));
    if (node > 0) Door.NodeNumber = Low8(node);
}

}  // namespace door
