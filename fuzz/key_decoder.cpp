// The key decoder: any bytes at any times give PC key codes in which every
// 0 is followed by a scan code, and a sequence never waits for ever.
#include <cstdint>
#include <string>

#include "platform/key_decoder.h"

#include "fuzz/fuzz_door.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    platform::KeyDecoder decoder;
    // An odd first byte gives the decoder a terminal's own sequences as
    // well, as terminfo names them, one outside the CSI and SS3 forms.
    if (size > 0 && (data[0] & 1) != 0)
        decoder.terminal = {{"\x1b[224z", 59}, {"\x1bq", 60}, {"\x1b[[A", 59}, {"\x1bOA", 72}};
    std::string out;
    int64_t now = 0;
    // Each input byte is a key byte; a byte 0xFF that is followed by
    // another one gives a pause of that many milliseconds instead.
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0xFF && i + 1 < size) {
            now += data[++i];
            platform::KeyDecoderTick(decoder, now, out);
        } else {
            platform::KeyDecoderFeed(decoder, data[i], now, out);
        }
        FUZZ_CHECK(decoder.pending.size() <= 32);  // the longest sequence it collects
    }
    now += platform::kEscTimeoutMs + 1;
    platform::KeyDecoderTick(decoder, now, out);
    now += platform::kEscTimeoutMs + 1;
    platform::KeyDecoderTick(decoder, now, out);
    FUZZ_CHECK(decoder.pending.empty());
    // A 0 opens an extended key: a scan code always follows it.
    for (size_t i = 0; i < out.size(); ++i) {
        if (out[i] != '\0') continue;
        FUZZ_CHECK(i + 1 < out.size());
        ++i;
    }
    return 0;
}
