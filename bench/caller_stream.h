// A caller's byte stream read as it arrives, one byte at a time and without
// a screen: the characters the room draws one at a time (a cursor position
// followed at once by one printable character, which is how typing reaches
// a window), the text outside escape sequences, and the RIPscrip queries.
#pragma once

#include <cstdint>
#include <string>

namespace bench {

struct StreamEvent {
    bool drawn = false;  // ch was drawn right after a cursor position
    bool text = false;   // ch is text outside any escape sequence
    bool query = false;  // the RIPscrip query "\x1b[!" ended here
    char ch = 0;
    int row = 0, col = 0;  // where a drawn character went
};

class CallerStream {
public:
    StreamEvent Feed(uint8_t byte);

private:
    enum class State { kText, kEscape, kControl };
    State state_ = State::kText;
    std::string params_;
    bool afterPosition_ = false;
    int row_ = 0, col_ = 0;
};

}  // namespace bench
