#include "bench/caller_stream.h"

#include <cstdlib>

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
            return event;
        }
        event.text = true;
        event.ch = static_cast<char>(b);
        if (afterPosition_ && b >= 0x20 && b < 0x7f) {
            event.drawn = true;
            event.row = row_;
            event.col = col_;
        }
        afterPosition_ = false;
        return event;
    case State::kEscape:
        if (b == '[') {
            state_ = State::kControl;
            params_.clear();
        } else {
            state_ = b == kEsc ? State::kEscape : State::kText;
        }
        afterPosition_ = false;
        return event;
    case State::kControl:
        if (b == '!' && params_.empty()) {
            // The query is not a complete control sequence: the door pauses after it.
            state_ = State::kText;
            event.query = true;
            return event;
        }
        if (b == kEsc) {
            state_ = State::kEscape;
            return event;
        }
        if (!IsFinal(b)) {
            if (b >= 0x20) params_ += static_cast<char>(b);
            return event;
        }
        state_ = State::kText;
        afterPosition_ = b == 'f' || b == 'H';
        if (afterPosition_) {
            char* rest = nullptr;
            row_ = static_cast<int>(std::strtol(params_.c_str(), &rest, 10));
            col_ = *rest == ';' ? static_cast<int>(std::strtol(rest + 1, nullptr, 10)) : 1;
            if (row_ == 0) row_ = 1;
            if (col_ == 0) col_ = 1;
        }
        return event;
    }
    return event;
}

}  // namespace bench
