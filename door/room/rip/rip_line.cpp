#include "door/room/rip/rip_line.h"

#include <algorithm>

#include "door/io/output.h"
#include "door/room/room_state.h"

namespace door {

std::string RipQuery(std::string_view text) {
    return "!|1\x1b"
           "0000" +
           std::string(text);
}

void SendRipLines(std::initializer_list<std::string_view> lines) {
    StartCallerLine();
    for (std::string_view line : lines) SendLine(line);
}

std::string RipText(std::string_view text) {
    std::string out;
    for (char c : text) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 32 || b == 127) continue;
        if (c == '\\' || c == '!' || c == '|') out += '\\';
        out += c;
    }
    return out;
}

std::string RipLabel(std::string_view text) {
    std::string out = RipText(text);
    for (size_t at = out.find("<>"); at != std::string::npos; at = out.find("<>", at + 2))
        out.insert(at + 1, " ");
    return out;
}

void SaveLocalScreen() {
    if (Room.ScreenPtr) std::copy(Room.ScreenPtr, Room.ScreenPtr + Room.SaveBuf.size(), Room.SaveBuf.begin());
}

void RestoreLocalScreen() {
    if (Room.ScreenPtr) std::copy(Room.SaveBuf.begin(), Room.SaveBuf.end(), Room.ScreenPtr);
}

}  // namespace door
