#include "door/io/door_start.h"

#include <algorithm>
#include <array>

#include "door/io/colour.h"
#include "door/io/door_state.h"
#include "door/io/drop/drop_types.h"
#include "door/io/end_program.h"
#include "door/io/exit_cleanup.h"
#include "door/io/handle_driver.h"
#include "door/io/keys.h"
#include "door/io/local_ansi.h"
#include "door/io/local_console.h"
#include "door/io/output.h"
#include "door/io/rip_answer.h"
#include "door/io/serial.h"
#include "door/io/text_util.h"
#include "platform/alive_lock.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/dos_version.h"
#include "platform/event_wait.h"
#include "platform/screen.h"
#include "door/io/serial_drivers.h"

namespace door {

namespace {

// How long one time slice waits for the next event at most.
constexpr int kSliceMs = 10;

std::vector<std::string>& Arguments() {
    static std::vector<std::string> args;
    return args;
}

void EndOfProgram() {
    if (!Door.LocalMode && Door.PortOpen) {
        FlushOutput();
        if (!Door.FossilPreset) ClosePort();
        Door.PortOpen = false;
    }
    platform::LocalScreen().cursorVisible = true;
}

}  // namespace

void SetProgramArguments(int argc, char** argv) {
    Arguments().clear();
    for (int i = 1; i < argc; ++i) Arguments().emplace_back(argv[i]);
}

void SetProgramArguments(std::vector<std::string> args) { Arguments() = std::move(args); }

const std::vector<std::string>& ProgramArguments() { return Arguments(); }

std::string_view MultitaskerName(int kind) {
    switch (kind) {
    case 1: return "DESQview Detected";
    case 2: return "Windows 3.xx Detected";
    case 3: return "OS/2 Detected";
    case 4: return "Win/NT Detected";
    case 5: return "Dos 5.0 with Network Detected";
    case 6: return "Dos 5.0+ Detected";
    default: return "No Multiplexer Detected";
    }
}

void DetectMultitasker() {
    uint8_t kind = 0;
    if (platform::ProbeDesqview() != 0xFF) {
        kind = 1;
    } else {
        uint8_t al = platform::ProbeWindows();
        if (al != 0x00 && al != 0x01 && al != 0x80 && al != 0xFF) {
            kind = 2;
        } else {
            uint8_t major = platform::ProbeDosMajor();
            if (major == 10 || major == 20) {
                kind = 3;
            } else if (major >= 5 && major <= 9) {
                uint16_t bx = platform::ProbeTrueVersion();
                if (bx == 0x3205)
                    kind = 4;
                else if ((bx & 0xFF) > 4)
                    kind = 5;
            }
        }
    }
    Door.Multitasker = kind;
}

namespace {

// What is due before any wait: the sysop's console shows what was drawn,
// and the files this node holds show it alive while it waits.
void BeforeWait() {
    FlushCallerOutput();
    platform::ConsoleFlush();
    platform::AliveRefresh();
}

}  // namespace

void GiveTimeSlice() {
    BeforeWait();
    ServiceSignals();
    platform::EventWait(kSliceMs);
    ServiceSignals();
}

void SleepUntil(int64_t deadlineMs) {
    BeforeWait();
    ServiceSignals();
    int64_t left = deadlineMs - platform::MonotonicMs();
    platform::EventWait(left > 0 ? static_cast<int>(left) : 0);
    ServiceSignals();
}

void PauseMs(int ms) {
    GiveTimeSlice();
    platform::DelayMs(ms);
    GiveTimeSlice();
}

namespace {

// The FOSSIL driver's rates and the codes that select them; the three
// highest reuse the codes of the three lowest.
struct FossilRate {
    uint32_t rate;
    uint8_t code;
};
constexpr std::array<FossilRate, 11> kFossilRates{{
    {300, 0x43},
    {600, 0x63},
    {1200, 0x83},
    {2400, 0xA3},
    {4800, 0xC3},
    {9600, 0xE3},
    {19200, 0x03},
    {38400, 0x23},
    {57600, 0x43},
    {76800, 0x63},
    {115200, 0x83},
}};
constexpr uint32_t kFossilOtherRate = 19200;
constexpr uint32_t kUartClock = 115200;

}  // namespace

uint8_t FossilRateCode(uint32_t rate) {
    for (const FossilRate& r : kFossilRates)
        if (r.rate == rate) return r.code;
    return 0x03;
}

uint32_t FossilLineRate(uint32_t rate) {
    for (const FossilRate& r : kFossilRates)
        if (r.rate == rate) return rate;
    return kFossilOtherRate;
}

uint32_t UartLineRate(uint32_t rate) {
    uint32_t held = std::clamp<uint32_t>(rate, 300, kUartClock);
    return kUartClock / (kUartClock / held);
}

void OpenPort() {
    PortInitialised = Serial().selectPort(Door.ComPort);
    Serial().setBaud(Door.LockedBaud != 0 ? Door.LockedBaud : Door.BaudRate);
    Door.PortOpen = true;
    platform::EventSetCallerFd(Serial().eventFd());
}

void FlushOutput() {
    FlushCallerOutput();
    Serial().flushOutput();
}
void PurgeOutput() {
    DiscardCallerOutput();
    Serial().purgeOutput();
}
void ClosePort() {
    FlushCallerOutput();
    Serial().closePort();
    platform::EventSetCallerFd(-1);
}

bool DetectRip() {
    if (Door.LocalMode) return false;
    SendRaw("\x1b[0;30m\r\n");
    LocalNewLine();
    LocalWrite("Checking for RIP");
    // The cursor position query right behind it: an ANSI terminal's report
    // tells at once that no RIPscrip answer is coming.
    SendRaw("\x1b[!\x1b[6n");
    GiveTimeSlice();
    RipReply reply;
    Door.LastKeyRemote = false;
    for (int polls = 1; polls <= kRipQueryPolls; ++polls) {
        if (!CarrierPresent()) CarrierLost();
        // Every byte that is there is taken in one poll: a reply of 22 bytes
        // costs no 66 ms.
        bool any = false;
        while (!RipReplyEnded(reply) && Serial().byteWaiting()) {
            FeedRipReply(reply, Serial().receiveByte());
            Door.LastKeyRemote = any = true;
        }
        if (RipReplyEnded(reply)) break;
        if (!any) {
            QuietRipReplyPoll(reply);
            if (polls % 50 == 0) GiveTimeSlice();
        }
        platform::DelayMs(3);
    }
    RipAnswer read = ReadRipReply(reply);
    if (read.rip) {
        LocalWrite("Rip Detected");
        Door.RipVersion = read.version;
    }
    SendLine("");
    return read.rip;
}

void DoorStart(std::string_view controlFileName, ControlFileLoader loadControlFile) {
    platform::Screen& screen = platform::LocalScreen();
    LocalAnsiReset();
    KeyInputReset();
    const DoorState start;
    Door.LocalAnsi = start.LocalAnsi;
    Door.ScreenRows = start.ScreenRows;
    Door.HelpShown = start.HelpShown;
    Door.InSysopChat = start.InSysopChat;
    Door.NodeNumber = start.NodeNumber;
    Door.StatusFore = start.StatusFore;
    Door.StatusBack = start.StatusBack;
    Door.ComPort = start.ComPort;
    Door.TypeAhead = start.TypeAhead;
    Door.PortOpen = start.PortOpen;
    Door.TimeCheckOn = start.TimeCheckOn;
    Door.LocalRip = start.LocalRip;
    Door.FossilPreset = start.FossilPreset;
    Door.CommType = start.CommType;
    Door.CommHandle = start.CommHandle;
    platform::ScreenClearWindow(screen);
    platform::ScreenSetWindow(screen, 1, 24);

    InstallEndStep(EndOfProgram);
    Door.StatusRedraw = true;

    loadControlFile(controlFileName);
    OpenConsoleForRun();

    platform::ScreenSetWindow(screen, 1, 24);
    LocalSetForeground(kLightGrey);
    LocalSetBackground(kBlack);
    platform::ScreenClearWindow(screen);
    Door.DefaultFore = 7;
    Door.DefaultBack = 0;

    platform::ClockTime now = platform::ClockNow();
    Door.StartTime = ClockStamp{static_cast<int16_t>(now.hour), static_cast<int16_t>(now.minute),
                                static_cast<int16_t>(now.second)};

    ReadDropFile();
    // The local logon's key waits drew the status line before the name was
    // typed; the next refresh writes the name.
    Door.StatusRedraw = true;
    ReopenConsoleIfLocal();

    if (!Door.LocalMode) {
        // A handle from the BBS is the caller's connection, whatever the
        // control file says about ports.
        if (Door.CommHandle >= 0)
            SetSerialDriver(HandleDriver(Door.CommType, Door.CommHandle));
        else
            SetSerialDriver(Door.UseFossil ? FossilDriver() : UartDriver());
        OpenPort();
    }
    if (Door.UseFossil && !PortInitialised && !Door.LocalMode) {
        LocalMessageLine("");
        LocalMessageLine("Fossil was not initialized properly! You should change to INTERNAL");
        LocalMessageLine("communications routines.");
        PauseMs(1500);
    }
    if (Door.LocalRip && Door.LocalMode) Door.GraphicsMode = kRipGraphics;
    if (Door.GraphicsMode != kRipGraphics && DetectRip()) Door.GraphicsMode = kRipGraphics;

    Door.CurFore = Door.DefaultFore;
    Door.CurBack = Door.DefaultBack;
    if (Door.GraphicsMode == kAnsiGraphics) {
        SetForeground(Door.StatusFore);
        SetBackground(Door.StatusBack);
    }
    Door.TimeAdjust = 0;
    Door.MinMinutes = 1;
    Door.TimeCheckOn = true;
    Door.FirstName = CutTo(UpperCase(Door.FirstName), 30);
    Door.LastName = CutTo(UpperCase(Door.LastName), 30);
    if (Door.NodeNumber == 0) Door.NodeNumber = 1;
    if (Door.Multitasker == 5 && !Door.NetworkSlicing) Door.Multitasker = 6;

    SetColor(kGreen, kBlack);
    LocalMessageLine(MultitaskerName(Door.Multitasker));
    GiveTimeSlice();
}

}  // namespace door
