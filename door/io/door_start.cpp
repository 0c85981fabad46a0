#include "door/io/door_start.h"

#include "door/io/colour.h"
#include "door/io/door_state.h"
#include "door/io/drop/drop_types.h"
#include "door/io/end_program.h"
#include "door/io/exit_cleanup.h"
#include "door/io/handle_driver.h"
#include "door/io/keys.h"
#include "door/io/local_ansi.h"
#include "door/io/local_console.h"
#include "door/io/local_output.h"
#include "door/io/multitasker.h"
#include "door/io/output.h"
#include "door/io/port.h"
#include "door/io/rip_answer.h"
#include "door/io/serial.h"
#include "door/io/serial_drivers.h"
#include "door/io/status_line.h"
#include "door/io/text_util.h"
#include "door/io/time_slice.h"
#include "platform/clock.h"
#include "platform/screen.h"

namespace door {

namespace {

void EndOfProgram() {
    if (!Door.LocalMode && Door.PortOpen) {
        FlushOutput();
        if (!Door.FossilPreset) ClosePort();
        Door.PortOpen = false;
    }
    platform::LocalScreen().cursorVisible = true;
}

}  // namespace

void ResetDoorStart() {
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
    Door.DefaultFore = start.DefaultFore;
    Door.DefaultBack = start.DefaultBack;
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
    ResetDoorStart();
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
    StartTimeBudget();
    Door.FirstName = CutTo(UpperCase(Door.FirstName), 30);
    Door.LastName = CutTo(UpperCase(Door.LastName), 30);
    if (Door.NodeNumber == 0) Door.NodeNumber = 1;
    if (Door.Multitasker == 5 && !Door.NetworkSlicing) Door.Multitasker = 6;

    SetColor(kGreen, kBlack);
    LocalMessageLine(MultitaskerName(Door.Multitasker));
    GiveTimeSlice();
}

}  // namespace door
