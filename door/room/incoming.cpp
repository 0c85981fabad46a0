#include "door/room/incoming.h"

#include <string>

#include "door/io/output.h"
#include "door/io/share_mode.h"
#include "door/io/text_screen.h"
#include "door/room/retry.h"
#include "door/room/room_files.h"
#include "door/room/room_state.h"
#include "platform/dos_file.h"

namespace door {

void IncomingCheck() {
    if (!FileExists(IncomingMarker())) return;
    GotoXY(1, 2);
    Room.IncomingShown = true;
    ShowTextFile("INCOMING.ANS");
    RemoveIncomingNotice();
}

void WriteIncomingNotice() {
    if (Room.RoomCount > 1) return;
    std::string content = std::to_string(Room.RoomCount) + "\r\n";
    Retry(kIncomingWriteTries, [&] { return platform::DosWriteFile(IncomingMarker(), content); });
}

void RemoveIncomingNotice() {
    Retry(kIncomingRemoveTries,
          [] { return !FileExists(IncomingMarker()) || platform::DosDeleteFile(IncomingMarker()); });
}

}  // namespace door
