#include "door/io/drop/door32_sys.h"

#include <array>
#include <cstdint>
#include <optional>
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

// A field of decimal digits only, read as a whole number when it is no
// larger than the limit: a number past it is refused, not cut to its low
// bits (a node of 300 is not node 44, a handle of 2^32 not descriptor 0).
std::optional<int32_t> Bounded(std::string_view line, int32_t limit) {
    const std::string text = TrimLeft(TrimRight(line));
    if (text.empty() || text.size() > 10) return std::nullopt;
    int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value > limit) return std::nullopt;
    return static_cast<int32_t>(value);
}

constexpr int32_t kMaxNode = 255;

}  // namespace

void ReadDoor32Sys() {
    DropLines file = OpenDropLines("Opening \"DOOR32.SYS\".", "DOOR32.SYS", "Cannot load DOOR32.SYS");
    std::optional<int32_t> comm = Bounded(file.Line(1), kCommTelnet);
    if (!comm) DropFileError("DOOR32.SYS line 1: the comm type is not 0, 1 or 2");
    const std::string lineTwo = TrimLeft(TrimRight(file.Line(2)));
    // With FOSSIL the caller is on standard input and output, as boards that
    // run native doors on a pseudo-terminal or a socket hand them over; what
    // line 2 says (-1, 1, a socket of the board's own) is not the door's.
    const bool onStdio = Door.UseFossil;
    int32_t handle = -1;
    if (*comm != kCommLocal && !onStdio) {
        std::optional<int32_t> number = Bounded(lineTwo, INT32_MAX);
        if (!number) DropFileError("DOOR32.SYS line 2: the handle is not a descriptor number");
        handle = *number;
        // The handle names one of the door's own descriptors: only the kind
        // of connection the comm type promises is taken.
        if (*comm == kCommTelnet && !platform::TelnetHandleUsable(handle))
            DropFileError("DOOR32.SYS line 2: handle " + lineTwo + " is not a connected socket",
                          kExitBadLine);
        if (*comm == kCommSerial && !platform::SerialHandleUsable(handle))
            DropFileError("DOOR32.SYS line 2: handle " + lineTwo + " is not an open serial device",
                          kExitBadLine);
    }
    const std::string lineEleven = TrimLeft(TrimRight(file.Line(11)));
    std::optional<int32_t> node =
        lineEleven.empty() ? std::optional<int32_t>(0) : Bounded(lineEleven, kMaxNode);
    if (!node) DropFileError("DOOR32.SYS line 11: node " + lineEleven + " is not a node number 0-255");

    Door.CommType = static_cast<uint8_t>(*comm);
    Door.CommHandle = handle;
    Door.LocalMode = *comm == kCommLocal;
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
    if (*node > 0) Door.NodeNumber = Low8(*node);
}

}  // namespace door
