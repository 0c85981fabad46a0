#include "door/room/room_file_change.h"

#include <optional>
#include <string>

#include "door/room/room_files.h"
#include "door/room/room_state.h"
#include "platform/ascii.h"

namespace door {

namespace {

bool StartsWith(std::string_view upperName, std::string_view prefix) {
    return upperName.substr(0, prefix.size()) == prefix;
}

}  // namespace

unsigned RoomFileChange(std::string_view fileName) {
    std::string name = platform::AsciiUpper(fileName);
    const std::string& me = Room.MyNodeText;
    // Only a name that can be a presence file counts (ONNOW, a node number, .DAT).
    if (StartsWith(name, "ONNOW") && name.size() > 9 && name.substr(name.size() - 4) == ".DAT")
        return PresenceNode(name).empty() ? 0u : unsigned{kPresenceChange | kPresenceListChange};
    if (StartsWith(name, "FNODC")) {
        std::optional<MailboxEnds> ends = MailboxNodes(name);
        return ends && (ends->sender == me || ends->receiver == me) ? unsigned{kMailboxChange} : 0u;
    }
    if (StartsWith(name, "DB" + me + ".")) return kHistoryChange;
    if (name == "INCOM.DAT") return kIncomingChange;
    return 0;
}

}  // namespace door
