// A caller's byte stream read as it arrives, one byte at a time and without
// a screen: the text outside escape sequences, where typing shows as the
// letters typed, the RIPscrip queries and the cursor position queries.
#pragma once

#include <cstdint>
#include <string>

namespace bench {

struct StreamEvent {
    bool text = false;   // ch is text outside any escape sequence
    bool query = false;  // the RIPscrip query "\x1b[!" ended here
    bool position = false;  // the cursor position query ESC[6n ended here
    char ch = 0;
};

class CallerStream {
public:
    StreamEvent Feed(uint8_t byte);

private:
    enum class State { kText, kEscape, kControl };
    State state_ = State::kText;
    bool controlStarted_ = false;  // a byte follows the "\x1b[" of the sequence
    bool positionSoFar_ = false;   // the sequence is "\x1b[6" so far
};

}  // namespace bench
