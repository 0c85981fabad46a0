#include "door/room/chat_dir_notices.h"

#include <set>
#include <vector>

#include "door/room/room_file_io.h"
#include "door/room/room_state.h"
#include "door/room/show_status.h"
#include "platform/room_trust.h"

namespace door {

namespace {

bool shown = false;                // the room is on the screen
std::vector<std::string> pending;  // said before it was

void Say(const std::string& text) {
    if (shown)
        LocalNotice(text);
    else
        pending.push_back(text);
}

}  // namespace

void SayWhenHeld(const std::string& name) {
    static std::set<std::string> said;
    const std::string leaf = RoomFileLeaf(name);
    std::optional<uid_t> owner = platform::RoomHeldByOther(Room.ChatDir, leaf);
    if (!owner || !said.insert(leaf).second) return;
    Say(leaf + " in the chat directory belongs to user " + platform::UserName(*owner) +
        ": this node cannot write it.");
}

void ChatDirNoticesOnceShown() {
    shown = true;
    if (platform::RoomDirOpenToAll(Room.ChatDir))
        LocalNotice("Chat directory open to every user: see the README's group set-up.");
    for (const std::string& text : pending) LocalNotice(text);
    pending.clear();
}

}  // namespace door
