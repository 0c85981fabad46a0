#include "platform/text_file.h"

#include "platform/dos_file.h"

namespace platform {

TextFile TextFromBytes(std::string_view bytes) {
    TextFile f;
    size_t z = bytes.find(static_cast<char>(kCtrlZ));
    f.data = std::string(z == std::string_view::npos ? bytes : bytes.substr(0, z));
    return f;
}

bool TextOpen(TextFile& file, std::string_view name, size_t maxBytes) {
    auto bytes = DosReadFile(name, maxBytes);
    if (!bytes) return false;
    file = TextFromBytes(*bytes);
    return true;
}

bool TextEof(const TextFile& file) { return file.pos >= file.data.size(); }

bool TextReadLine(TextFile& file, std::string& line) {
    line.clear();
    if (TextEof(file)) return false;
    const std::string& d = file.data;
    size_t end = file.pos;
    while (end < d.size() && d[end] != '\r' && d[end] != '\n') ++end;
    size_t take = std::min(end - file.pos, kMaxText);
    line.assign(d, file.pos, take);
    file.pos = end;
    if (file.pos < d.size()) {
        if (d[file.pos] == '\r') {
            ++file.pos;
            if (file.pos < d.size() && d[file.pos] == '\n') ++file.pos;
        } else {
            ++file.pos;
        }
    }
    return true;
}

uint8_t TextReadChar(TextFile& file) {
    if (TextEof(file)) return kCtrlZ;
    return static_cast<uint8_t>(file.data[file.pos++]);
}

}  // namespace platform
