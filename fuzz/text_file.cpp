// The text-file reader: lines of at most 255 bytes without line ends, in
// the order of the file, and nothing from after a Ctrl-Z.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/text_file.h"

#include "fuzz/fuzz_door.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::string_view before = bytes.substr(0, bytes.find('\x1a'));

    platform::TextFile lines = platform::TextFromBytes(bytes);
    std::string line;
    size_t total = 0, count = 0;
    while (platform::TextReadLine(lines, line)) {
        FUZZ_CHECK(line.size() <= platform::kMaxText);
        FUZZ_CHECK(line.find_first_of("\r\n\x1a") == std::string::npos);
        FUZZ_CHECK(before.find(line) != std::string_view::npos);
        total += line.size();
        ++count;
        FUZZ_CHECK(count <= before.size());
    }
    FUZZ_CHECK(total <= before.size());
    FUZZ_CHECK(platform::TextEof(lines));
    FUZZ_CHECK(platform::TextReadChar(lines) == platform::kCtrlZ);

    // Read a character at a time, the file gives back exactly its bytes up to the Ctrl-Z.
    platform::TextFile chars = platform::TextFromBytes(bytes);
    std::string back;
    while (!platform::TextEof(chars)) back += static_cast<char>(platform::TextReadChar(chars));
    FUZZ_CHECK(back == before);
    return 0;
}
