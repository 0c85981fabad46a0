#include <cmath>

#include "door/io/drop/mbf.h"

namespace door {

double MbfToDouble(const uint8_t bytes[4]) {
    int exponent = bytes[3];
    if (exponent == 0) return 0.0;
    uint32_t fraction =
        (static_cast<uint32_t>(bytes[2] & 0x7F) << 16) | (static_cast<uint32_t>(bytes[1]) << 8) | bytes[0];
    double mantissa = 1.0 + std::ldexp(static_cast<double>(fraction), -23);
    double value = std::ldexp(mantissa, exponent - 129);
    return (bytes[2] & 0x80) != 0 ? -value : value;
}

}  // namespace door
