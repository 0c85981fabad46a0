#include "door/io/drop/dorinfo.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "door/io/door_state.h"
#include "door/io/drop/drop_lines.h"
#include "door/io/text_util.h"

namespace door {

namespace {

// One leading blank and all trailing blanks removed.
std::string DorinfoTrim(std::string_view text) {
    if (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    return TrimRight(text);
}

// The rate ends two characters before "BAUD" ("2400 BAUD" gives 2400). A
// line without "BAUD" is the rate alone, as some boards write it ("57600"):
// read as nothing, it would make a remote caller a local session.
std::string RateText(std::string_view line) {
    std::string upper = UpperCase(line);
    size_t baud = upper.find("BAUD");
    std::string rate;
    if (baud == std::string::npos)
        rate = TrimRight(upper);
    else if (baud >= 1)
        rate = upper.substr(0, baud - 1);
    if (!rate.empty() && rate.front() == ' ') rate.erase(0, 1);
    return rate;
}

}  // namespace

void ReadDorinfo() {
    std::string name = "DORINFO" + std::to_string(Door.NodeNumber) + ".DEF";
    if (Door.BbsType == 3) Door.GraphicsOneIsAnsi = true;
    DropLines file = OpenDropLines("", name, "Can't open " + name);
    Door.LocalMode = false;

    const std::string& port = file.Line(4);
    Door.ComPort = Low8(port.size() >= 4 ? DecimalOr0(port.substr(3, 1)) : 0);
    if (Door.ComPort == 0) Door.LocalMode = true;

    std::string rate = RateText(file.Line(5));
    Door.BaudRate = static_cast<uint32_t>(DecimalOr0(rate));
    if (rate == "LOCA" || rate == "LOCAL" || Door.BaudRate == 0) Door.LocalMode = true;

    Door.FirstName = file.Line(7);
    Door.LastName = file.Line(8);
    // Held at the largest 32-bit number: line 10 may hold it already.
    int64_t graphics = int64_t{DecimalOr0(DorinfoTrim(file.Line(10)))} + 1;
    if (Door.GraphicsOneIsAnsi) ++graphics;
    Door.GraphicsMode = Low8(static_cast<int32_t>(std::min<int64_t>(graphics, INT32_MAX)));
    Door.SecurityLevel = Low16(DecimalOr0(DorinfoTrim(file.Line(11))));
    Door.TimeAllowed = Low16(DecimalOr0(DorinfoTrim(file.Line(12))));
}

}  // namespace door
