#include "door/io/line_rates.h"

#include <algorithm>
#include <array>

namespace door {

namespace {

// The FOSSIL driver's rates and the codes that select them; the three
// highest reuse the codes of the three lowest.
struct FossilRate {
    uint32_t rate;
    uint8_t code;
};
constexpr std::array<FossilRate, 11> kFossilRates{{
    {300, 0x43},
    {600, 0x63},
    {1200, 0x83},
    {2400, 0xA3},
    {4800, 0xC3},
    {9600, 0xE3},
    {19200, 0x03},
    {38400, 0x23},
    {57600, 0x43},
    {76800, 0x63},
    {115200, 0x83},
}};
constexpr uint32_t kFossilOtherRate = 19200;
constexpr uint32_t kUartClock = 115200;

}  // namespace

uint8_t FossilRateCode(uint32_t rate) {
    for (const FossilRate& r : kFossilRates)
        if (r.rate == rate) return r.code;
    return 0x03;
}

uint32_t FossilLineRate(uint32_t rate) {
    for (const FossilRate& r : kFossilRates)
        if (r.rate == rate) return rate;
    return kFossilOtherRate;
}

uint32_t UartLineRate(uint32_t rate) {
    uint32_t held = std::clamp<uint32_t>(rate, 300, kUartClock);
    return kUartClock / (kUartClock / held);
}

}  // namespace door
