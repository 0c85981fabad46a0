#include "door/io/utf8_caller.h"

#include <memory>
#include <string>

#include "door/io/door_state.h"
#include "door/io/utf8_codec.h"

namespace door {

namespace {

// The caller's keys once decoded, not yet taken.
struct DecodedKeys {
    Utf8KeyDecoder decoder;
    std::string keys;
    size_t next = 0;

    bool Empty() const { return next >= keys.size(); }
    uint8_t Take() {
        auto key = static_cast<uint8_t>(keys[next++]);
        if (Empty()) {
            keys.clear();
            next = 0;
        }
        return key;
    }
};

}  // namespace

bool CallerLineIsUtf8() { return Door.Utf8Caller && Door.GraphicsMode != kRipGraphics; }

SerialDriver Utf8CallerDriver(SerialDriver line) {
    SerialDriver d = line;
    if (line.sendBytes) {
        d.sendBytes = [send = line.sendBytes](std::string_view bytes) {
            if (CallerLineIsUtf8())
                send(Cp437ToCallerUtf8(bytes));
            else
                send(bytes);
        };
        d.sendByte = [send = d.sendBytes](uint8_t byte) {
            char c = static_cast<char>(byte);
            send(std::string_view(&c, 1));
        };
    }
    if (line.byteWaiting && line.receiveByte) {
        auto decoded = std::make_shared<DecodedKeys>();
        // Raw bytes are taken only until one completes a key, so the keys
        // stay in the line (and its flow control) until the door asks.
        d.byteWaiting = [decoded, waiting = line.byteWaiting, receive = line.receiveByte] {
            if (!CallerLineIsUtf8()) return !decoded->Empty() || waiting();
            while (decoded->Empty() && waiting()) Utf8DecodeByte(decoded->decoder, receive(), decoded->keys);
            return !decoded->Empty();
        };
        d.receiveByte = [decoded, waiting = d.byteWaiting, receive = line.receiveByte]() -> uint8_t {
            if (!decoded->Empty()) return decoded->Take();
            if (!CallerLineIsUtf8()) return receive();
            return waiting() ? decoded->Take() : 0;
        };
    }
    return d;
}

}  // namespace door
