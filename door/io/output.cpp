#include "door/io/output.h"

#include <string>

#include "door/io/door_state.h"
#include "door/io/exit_cleanup.h"
#include "door/io/local_ansi.h"
#include "door/io/local_output.h"
#include "door/io/serial.h"
#include "platform/screen.h"

namespace door {

namespace {

platform::Screen& Local() { return platform::LocalScreen(); }

// What is written for the caller goes out in one piece at the next wait
// (or when a good deal has gathered), not a system call per byte.
std::string& CallerPending() {
    static std::string pending;
    return pending;
}

constexpr size_t kCallerChunk = 4096;
bool callerBuffered = true;
// The last byte sent to the caller ended a line (or nothing was sent yet).
bool callerAtLineStart = true;

void ToCaller(std::string_view bytes) {
    if (!bytes.empty()) callerAtLineStart = bytes.back() == '\r' || bytes.back() == '\n';
    std::string& pending = CallerPending();
    pending.append(bytes);
    if (!callerBuffered || pending.size() >= kCallerChunk) FlushCallerOutput();
}

}  // namespace

void FlushCallerOutput() {
    std::string& pending = CallerPending();
    if (pending.empty()) return;
    // Taken first: a send that finds the carrier gone ends the run, whose
    // end steps flush again.
    std::string bytes;
    bytes.swap(pending);
    Serial().sendBytes(bytes);
}

void DiscardCallerOutput() { CallerPending().clear(); }

void SetCallerOutputBuffered(bool buffered) {
    callerBuffered = buffered;
    if (!buffered) FlushCallerOutput();
}

void SendRaw(std::string_view text) {
    if (!CarrierPresent()) CarrierLost();
    ToCaller(text);
}

void StartCallerLine() {
    if (!Door.LocalMode && !callerAtLineStart) SendRaw("\r\n");
}

void SendText(std::string_view text) {
    if (!Door.LocalMode) SendRaw(text);
    LocalWrite(text);
}

void SendLine(std::string_view text) {
    if (!Door.LocalMode) {
        std::string line(text);
        line += "\r\n";
        SendRaw(line);
    }
    LocalWrite(text);
    LocalNewLine();
}

void ClearScreen() {
    if (!Door.LocalMode) SendRaw("\x1b[2J");
    platform::Screen& s = Local();
    if (Door.LocalScreenOff) {
        LocalSetForeground(Door.StatusFore);
        LocalSetBackground(Door.StatusBack);
    }
    platform::ScreenClearWindow(s);
    if (Door.LocalScreenOff) {
        int titleCol = (80 - static_cast<int>(Door.ProgramTitle.size())) / 2;
        platform::ScreenGotoXY(s, titleCol < 1 ? 1 : titleCol, 10);
        platform::ScreenWrite(s, Door.ProgramTitle);
        platform::ScreenGotoXY(s, 26, 12);
        platform::ScreenWrite(s, "Local screen mode turned off.");
        platform::ScreenGotoXY(s, 1, 1);
    }
}

void ClearToEol() {
    if (!Door.LocalMode) SendRaw("\x1b[K");
    platform::ScreenClearToEol(Local());
}

void GotoXY(int column, int row) {
    platform::ScreenGotoXY(Local(), column, row);
    if (!Door.LocalMode) SendRaw("\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "f");
}

void SendChar(uint8_t byte) {
    if (!Door.LocalMode) {
        char c = static_cast<char>(byte);
        ToCaller(std::string_view(&c, 1));
    }
    if (Door.LocalAnsi && !Door.LocalScreenOff) {
        LocalAnsiWriteChar(byte);
        return;
    }
    char c = static_cast<char>(byte);
    LocalWrite(std::string_view(&c, 1));
}

void ClearLines(int column, int first, int last) {
    for (int row = first; row <= last; ++row) {
        GotoXY(column, row);
        ClearToEol();
    }
}

}  // namespace door
