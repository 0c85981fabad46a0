#include "door/room/door_run.h"

#include "door/config/load_control.h"
#include "door/config/room_settings.h"
#include "door/io/door_start.h"
#include "door/io/door_state.h"
#include "door/io/end_program.h"
#include "door/io/exit_codes.h"
#include "door/io/local_output.h"
#include "door/io/output.h"
#include "door/io/start_refusal.h"
#include "door/room/presence_cleanup.h"
#include "door/room/room_file_change.h"
#include "door/room/room_files.h"
#include "door/room/room_loop.h"
#include "door/room/room_state.h"
#include "platform/dos_file.h"
#include "platform/dos_name.h"
#include "platform/event_wait.h"
#include "platform/screen.h"

namespace door {

std::string ChatDirProblem(const std::string& chatDir, const std::string& asWritten) {
    // The sysop finds the path as they wrote it, not upper-cased.
    std::string shown = chatDir.empty() ? std::string("the current directory") : asWritten;
    if (!chatDir.empty() && chatDir.back() != '\\' && chatDir.back() != '/')
        return "The chat directory " + shown + " (EXTRA line of PARLOUR.CTL) must end in \\ or /.";
    std::string dir = chatDir.empty() ? std::string(".") : chatDir;
    platform::DosPath path = platform::DosResolve(dir);
    if (!path.ok) return "The chat directory " + shown + " cannot be used: " + path.error + ".";
    if (!platform::DosDirExists(dir))
        return "The chat directory " + shown + " (EXTRA line of PARLOUR.CTL) does not exist.";
    if (!platform::DosDirWritable(dir))
        return "The chat directory " + shown + " (EXTRA line of PARLOUR.CTL) cannot be written.";
    return {};
}

void FinalExit() {
    ClearScreen();
    if (!Room.RipMode) SendText("Returning you BBS...");
    EndProgram(kExitNormal);
}

void RunDoor() {
    Door.ProgramTitle = kProgramTitle;
    DoorStart("PARLOUR.CTL", LoadControlFile);
    Room.Leaving = false;
    Room.RoomCount = 1;
    Room.ShownCount = 1;
    RoomSettings settings = ReadRoomSettings("PARLOUR");
    Room.SysopLevel = settings.SysopLevel;
    Room.IncomingShown = false;
    Room.ChatDir = settings.Extra;
    if (std::string problem = ChatDirProblem(Room.ChatDir, settings.ExtraWritten); !problem.empty()) {
        LocalMessageLine(problem);
        RefuseStart(kExitChatDir, {problem});
    }
    Room.MyNodeText = std::to_string(Door.NodeNumber);
    InstallPresenceCleanup();
    platform::EventWatchDirectory(Room.ChatDir.empty() ? std::string(".") : Room.ChatDir, RoomFileChange);
    // The mailboxes' names are kept: the sending and receiving steps look
    // only into the ones that changed.
    platform::EventKeepNames(kMailboxChange);

    Room.SaveBuf.fill(0);
    Room.ScreenPtr = platform::LocalScreen().mem.data();
    Room.AnsiOk = Door.GraphicsMode >= kAnsiGraphics;
    ClearScreen();
    Room.MyNodeText = std::to_string(Door.NodeNumber);
    for (int i = 0; i < kSlotCount; ++i) {
        Room.SlotName[i] = "NO BODY HERE";
        Room.SentFlag[i] = false;
        Room.Queue[i].first.clear();
    }
    for (std::string& line : Room.MyLinesSaved) line.clear();
    if (Door.LocalMode) {
        Room.RoomLevel = static_cast<uint16_t>(Room.SysopLevel);
        Door.SecurityLevel = Room.SysopLevel;
    } else {
        Room.RoomLevel = static_cast<uint16_t>(Door.SecurityLevel);
    }
    RunRoom();
    FinalExit();
}

}  // namespace door
