#include "door/room/room_text.h"

#include "door/io/keys.h"

namespace door {

bool RoomTextTravels(uint8_t c) { return (c >= 32 && c <= 126) || (c >= 160 && c <= 254) || IsCp437Letter(c); }

std::string RoomTextCleaned(std::string_view raw) {
    std::string text(raw);
    for (char& c : text)
        if (c != '\x02' && !RoomTextTravels(static_cast<uint8_t>(c))) c = '.';
    return text;
}

std::string RoomPictureCleaned(std::string_view raw) {
    static constexpr std::string_view kOwnFinals = "mHfABCDJKsu";
    std::string text;
    text.reserve(raw.size());
    for (size_t i = 0; i < raw.size(); ++i) {
        const auto c = static_cast<uint8_t>(raw[i]);
        if (c == 27 && i + 1 < raw.size() && raw[i + 1] == '[') {
            size_t j = i + 2;
            while (j < raw.size() && ((raw[j] >= '0' && raw[j] <= '9') || raw[j] == ';')) ++j;
            if (j < raw.size() && kOwnFinals.find(raw[j]) != std::string_view::npos) {
                text.append(raw.substr(i, j + 1 - i));
                i = j;
                continue;
            }
        }
        const bool kept = c == '\r' || c == '\n' || c == '\t' || c == 26 || c == 255 || RoomTextTravels(c);
        text += kept ? static_cast<char>(c) : '.';
    }
    return text;
}

}  // namespace door
