#include "tests/support/telnet_decoder.h"

#include <algorithm>
#include <utility>

namespace support {

std::string TelnetCommand(char cmd, char opt) { return std::string{kIac, cmd, opt}; }

bool TelnetDecoder::Saw(std::string_view command) const {
    return std::find(commands_.begin(), commands_.end(), command) != commands_.end();
}

std::string TelnetDecoder::TakeAnswers() { return std::exchange(answers_, std::string()); }

std::string TelnetDecoder::Feed(std::string_view raw) {
    std::string data;
    for (char c : raw) {
        switch (state_) {
        case State::kData:
            if (c == kIac) {
                state_ = State::kCommand;
                current_.assign(1, c);
            } else {
                data += c;
            }
            break;
        case State::kCommand:
            if (c == kIac) {
                data += c;
                state_ = State::kData;
            } else if (c == kWill || c == kWont || c == kDo || c == kDont) {
                current_ += c;
                state_ = State::kOption;
            } else if (c == kSb) {
                current_ += c;
                state_ = State::kSub;
            } else {
                commands_.push_back(current_ + c);
                state_ = State::kData;
            }
            break;
        case State::kOption: {
            current_ += c;
            commands_.push_back(current_);
            const char cmd = current_[1];
            std::string answer;
            if (cmd == kWill) answer = TelnetCommand(kDo, c);
            if (cmd == kDo && (c == kOptBinary || c == kOptSga)) answer = TelnetCommand(kWill, c);
            if (!answer.empty() && std::find(answered_.begin(), answered_.end(), answer) == answered_.end()) {
                answered_.push_back(answer);
                answers_ += answer;
            }
            state_ = State::kData;
            break;
        }
        case State::kSub:
            current_ += c;
            if (c == kIac) state_ = State::kSubIac;
            break;
        case State::kSubIac:
            current_ += c;
            if (c == kSe) {
                commands_.push_back(current_);
                // A character-set request (RFC 2066): this client keeps its own.
                if (current_.compare(0, 4, std::string{kIac, kSb, '\x2a', '\x01'}) == 0)
                    answers_ += std::string{kIac, kSb, '\x2a', '\x03', kIac, kSe};
                state_ = State::kData;
            } else {
                state_ = State::kSub;  // IAC IAC inside: one 0xFF of the subnegotiation
            }
            break;
        }
    }
    return data;
}

}  // namespace support
