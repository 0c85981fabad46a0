// Reading text files the way the DOS run-time does: CR LF, a lone CR or a
// lone LF ends a line, a Ctrl-Z ends the file, a line longer than 255
// bytes is cut at 255 with the rest of the line skipped, and reading a
// character at the end gives Ctrl-Z (26).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

constexpr size_t kMaxText = 255;
constexpr uint8_t kCtrlZ = 26;

struct TextFile {
    std::string data;  // content up to (not including) the first Ctrl-Z
    size_t pos = 0;
};

// Opens a file by DOS name and reads it whole (at most maxBytes of it);
// false when it cannot be opened.
bool TextOpen(TextFile& file, std::string_view name, size_t maxBytes = 16u << 20);

// A text file over bytes already in memory.
TextFile TextFromBytes(std::string_view bytes);

// True at the end of the file.
bool TextEof(const TextFile& file);

// Reads the next line (line end consumed). At the end of the file it gives
// an empty line and returns false.
bool TextReadLine(TextFile& file, std::string& line);

// Reads one character; 26 at the end of the file.
uint8_t TextReadChar(TextFile& file);

}  // namespace platform
