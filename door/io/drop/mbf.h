// Single-precision numbers in the Microsoft Binary Format, as the older
// PCBoard system file stores its times: byte 3 is the exponent (biased by
// 129 for a 1.f mantissa, 0 for the value 0), bit 7 of byte 2 the sign,
// and the other 23 bits of bytes 2, 1, 0 the fraction, most significant first.
#pragma once

#include <cstdint>

namespace door {

// The value of the four bytes (least significant first).
double MbfToDouble(const uint8_t bytes[4]);

}  // namespace door
