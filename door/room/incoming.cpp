#include "door/room/incoming.h"

#include <string>

#include "door/io/output.h"
#include "door/io/text_screen.h"
#include "door/room/retry.h"
#include "door/room/room_file_io.h"
#include "door/room/room_files.h"
#include "door/room/room_state.h"

namespace door {

void IncomingCheck() {
    if (!RoomFileExists(IncomingMarker())) return;
    GotoXY(1, 2);
    Room.IncomingShown = true;
    ShowTextFile("INCOMING.ANS");
    RemoveIncomingNotice();
}

void WriteIncomingNotice() {
    if (Room.RoomCount > 1) return;
    std::string content = std::to_string(Room.RoomCount) + "\r\n";
    Retry(kIncomingWriteTries, [&] { return RoomFileWrite(IncomingMarker(), content); });
}

void RemoveIncomingNotice() {
    Retry(kIncomingRemoveTries,
          [] { return !RoomFileExists(IncomingMarker()) || RoomFileDelete(IncomingMarker()); });
}

}  // namespace door
