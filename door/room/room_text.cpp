#include "door/room/room_text.h"

namespace door {

bool RoomTextTravels(uint8_t c) { return (c >= 32 && c <= 126) || (c >= 160 && c <= 254); }

std::string RoomTextCleaned(std::string_view raw) {
    std::string text(raw);
    for (char& c : text)
        if (c != '\x02' && !RoomTextTravels(static_cast<uint8_t>(c))) c = '.';
    return text;
}

}  // namespace door
