// The rates a line runs at for a rate the BBS names: the FOSSIL driver's
// table of rates and codes, and the UART's divisor of its 115200 clock.
#pragma once

#include <cstdint>

namespace door {

// The FOSSIL rate code for a rate.
uint8_t FossilRateCode(uint32_t rate);
// The rate a FOSSIL line runs at: a rate of its table, any other at 19200.
uint32_t FossilLineRate(uint32_t rate);
// The rate a UART runs at: 115200 divided by the divisor 115200 / rate,
// the rate held within 300-115200 first.
uint32_t UartLineRate(uint32_t rate);

}  // namespace door
