// DoorState: the one record of a door run. Who the caller is, how the
// caller's terminal is driven, the time budget, the sysop's settings and
// the colours the caller's terminal is known to show. Filled by the door
// start-up, the control-file loader and the drop-file readers; read by
// every part of the door.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace door {

enum class ShareMode : int {
    ReadDenyWrite = 0,
    WriteDenyAll = 1,
    ReadWriteCompat = 2,
    ReadDenyNone = 3,
    WriteDenyNone = 4,
};

// What the caller's terminal shows (GraphicsMode).
enum Graphics : uint8_t {
    kPlainText = 1,
    kPcGraphics = 2,
    kAnsiGraphics = 3,
    kAnsiMusic = 4,
    kRipGraphics = 5,
};

struct ClockStamp {
    int16_t hour = 0, minute = 0, second = 0;
};

struct DoorState {
    std::string FirstName;  // max 30, upper case
    std::string LastName;   // max 30, upper case
    int16_t SecurityLevel = 0;
    uint8_t NodeNumber = 1;
    uint8_t GraphicsMode = 0;  // a Graphics value, 0 before the drop file
    bool AnsiCapable = false;
    char RipVersion = 0;  // '1', '2' or 0
    bool LocalMode = false;
    int16_t TimeAllowed = 0;
    int16_t TimeAdjust = 0;
    ClockStamp StartTime;
    uint8_t MinMinutes = 1;
    std::string SysopFirst = "Norvel";         // max 30
    std::string SysopLast = "Quillan";         // max 30
    std::string BbsName = "Zenkor Class BBS";  // max 70
    uint8_t BbsType = 1;
    std::string DropDir;  // max 255
    int16_t MaxTime = 999;
    bool StatusOn = true;
    uint8_t StatusFore = 7, StatusBack = 1;
    bool LocalColour = true;
    bool LocalScreenOff = false;
    uint8_t ComPort = 0;
    uint32_t BaudRate = 0;
    uint32_t LockedBaud = 0;
    bool UseFossil = false;
    std::array<uint16_t, 4> PortBase{0x3F8, 0x2F8, 0x3E8, 0x2E8};
    std::array<uint8_t, 4> PortIrq{4, 3, 4, 3};
    bool GraphicsOneIsAnsi = false;
    bool LocalRip = false;
    bool NetworkSlicing = false;
    bool FossilPreset = false;
    bool Utf8Caller = false;  // the caller's terminal is UTF-8 (not for RIPscrip callers)
    uint8_t CommType = 0;     // DOOR32.SYS: 0 local, 1 serial, 2 telnet
    int32_t CommHandle = -1;  // the descriptor DOOR32.SYS hands over, or -1
    uint8_t Multitasker = 0;
    std::string ProgramTitle = "Door I/O ";  // max 60; the chat core sets its own
    uint8_t ScreenRows = 25;
    uint8_t CurFore = 7, CurBack = 0;
    uint8_t DefaultFore = 7, DefaultBack = 0;
    uint8_t LocalFore = 7, LocalBack = 0;
    bool LocalAnsi = false;
    std::string TypeAhead;  // max 255
    bool LastKeyRemote = false;
    bool HelpShown = false, StatusRedraw = true, InSysopChat = false;
    bool PortOpen = false;
    bool KeepKeysInDisplays = false;  // a display file keeps typed keys (inside the room)
    bool TimeCheckOn = false;         // the key wait ends the run at time-up (after start-up)
    uint8_t OpenModeByte = 0x42;      // current DOS open mode (SetShareMode)
};

// The one DoorState of the run.
extern DoorState Door;

}  // namespace door
