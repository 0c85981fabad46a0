// A UTF-8 caller's keys: any bytes give at most one key per byte, the
// decoder never holds more than one character's worth, and code page 437
// text sent as UTF-8 and typed back comes back as it was.
#include <cstdint>
#include <string>

#include "door/io/utf8_codec.h"

#include "fuzz/fuzz_door.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    door::Utf8KeyDecoder decoder;
    std::string keys;
    for (size_t i = 0; i < size; ++i) {
        door::Utf8DecodeByte(decoder, data[i], keys);
        FUZZ_CHECK(decoder.need >= 0 && decoder.need <= 3);
        FUZZ_CHECK(keys.size() <= i + 1);
    }

    // The same bytes as code page 437 text: what a terminal shows as one
    // character (printable ASCII, 128 up) is read back as that byte.
    std::string text;
    for (size_t i = 0; i < size; ++i)
        if ((data[i] >= 32 && data[i] < 127) || data[i] >= 128) text += static_cast<char>(data[i]);
    door::Utf8KeyDecoder back;
    std::string typed;
    for (char c : door::Cp437ToCallerUtf8(text)) door::Utf8DecodeByte(back, static_cast<uint8_t>(c), typed);
    FUZZ_CHECK(typed == text);
    FUZZ_CHECK(back.need == 0);
    return 0;
}
