#include "bench/caller_stream.h"

namespace bench {

namespace {

constexpr uint8_t kEsc = 0x1b;

bool IsFinal(uint8_t b) { return b >= 0x40 && b <= 0x7e; }

}  // namespace

StreamEvent CallerStream::Feed(uint8_t b) {
    StreamEvent event;
    switch (state_) {
    case State::kText:
        if (b == kEsc) {
            state_ = State::kEscape;
        } else {
            event.text = true;
            event.ch = static_cast<char>(b);
        }
        return event;
    case State::kEscape:
        if (b == '[') {
            state_ = State::kControl;
            controlStarted_ = false;
        } else if (b != kEsc) {
            state_ = State::kText;
        }
        return event;
    case State::kControl:
        if (b == '!' && !controlStarted_) {
            // Not a complete control sequence: the door pauses after it.
            state_ = State::kText;
            event.query = true;
        } else if (b == kEsc) {
            state_ = State::kEscape;
        } else if (IsFinal(b)) {
            state_ = State::kText;
            event.position = b == 'n' && positionSoFar_;
        }
        positionSoFar_ = b == '6' && !controlStarted_;
        controlStarted_ = true;
        return event;
    }
    return event;
}

}  // namespace bench
