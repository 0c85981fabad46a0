// The terminal's answer to the RIPscrip query "\x1b[!", as the door keeps
// and reads it: blanks and returns are dropped, at most 14 bytes are kept,
// an answer that begins with "RIP" is a RIPscrip terminal, of version 2
// when a "2" stands anywhere in it and of version 1 otherwise.
#pragma once

#include <cstdint>
#include <string_view>

namespace door {

constexpr int kRipAnswerKept = 14;

// Whether a byte of the answer is kept.
constexpr bool KeptInRipAnswer(uint8_t byte) { return byte != ' ' && byte != 13; }

struct RipAnswer {
    bool rip = false;
    char version = 0;  // '1' or '2' when rip
};

RipAnswer ReadRipAnswer(std::string_view kept);

}  // namespace door
