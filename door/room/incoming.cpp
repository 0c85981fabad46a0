#include "door/room/incoming.h"

#include <string>

#include "door/io/output.h"
#include "door/io/text_screen.h"
#include "door/room/retry.h"
#include "door/room/room_file_io.h"
#include "door/room/room_files.h"
#include "door/room/room_state.h"
#include "platform/event_wait.h"

namespace door {

void IncomingCheck() {
    // Looked for when its name changed (or the directory is polled): a
    // missing name costs a look through the whole directory.
    if (!platform::EventTakeChange(kIncomingChange) && !platform::EventDirectoryPolled()) return;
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
