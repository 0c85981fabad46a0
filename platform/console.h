// The sysop's terminal: where the local Screen is drawn and local keys are
// read. Which terminal it is is decided once by ConsoleOpen: the door's own
// standard input and output, or the terminal named by PARLOUR_CONSOLE when
// the caller owns standard input and output, or none at all (the Screen is
// still kept and every operation behaves the same, with no keys).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/mouse_report.h"

namespace platform {

enum class ConsoleKind { StandardIo, NamedTerminal, None };

// Opens the console, in raw mode (keys such as Ctrl-C arrive as bytes). With
// callerOnStdio the door's standard input and output belong to the caller and
// are never used for the console. A console already open is restored first;
// the first open also arranges for ConsoleRestore at exit.
void ConsoleOpen(bool callerOnStdio);

// Puts the terminal back as it was found (colours, cursor, autowrap, modes) with
// the cursor below the screen area; safe to call twice and from any way out.
void ConsoleRestore();

ConsoleKind ConsoleKindNow();

// The file descriptor to watch for local keys, or -1 (also once its input ended).
int ConsoleInputFd();

// True when a decoded key byte is ready (reads what the terminal sent, without waiting).
bool ConsoleKeyPressed();
// A key already read from the terminal and waiting, without looking at the
// terminal again (the event wait looks at it with everything else).
bool ConsoleKeyBuffered();

// The next key byte (an extended key comes as 0, then its scan code); 0 when none.
uint8_t ConsoleReadKey();

// Draws what changed on the Screen now; a failed write turns the console off
// and calls the failure handler.
void ConsoleFlush();

// Draws what changed when the last drawing is older than a frame (about 30 ms).
void ConsoleFlushIfDue();

// True when the sysop asked for a monochrome console (PARLOUR_MONO=1).
bool ConsoleMonochrome();

// A plain-text copy of a console message for a sysop without a terminal:
// written to standard error when the console is not a terminal, unless
// standard error is the console itself or the caller's connection.
void ConsoleEchoMessage(const std::string& text);
// True when ConsoleEchoMessage writes to standard error now.
bool ConsoleEchoesMessages();

}  // namespace platform

namespace platform {

// What to do when writing to the sysop's terminal fails (the door ends the
// run with a run-time error report); the console is off by then, so the
// handler's own clean-up draws nothing. Without a handler the console just
// turns off.
void ConsoleSetFailureHandler(void (*handler)());

}  // namespace platform

namespace platform {

// Test hook: key bytes (PC key codes, as ConsoleReadKey gives them) delivered
// before anything the terminal sends, whatever the console kind.
void ConsoleInjectKeys(std::string_view bytes);

// Test hook: forgets every key not yet read.
void ConsoleDiscardKeys();

// The next key byte without taking it; 0 when none (or an extended key comes next).
uint8_t ConsolePeekKey();

}  // namespace platform

namespace platform {

// For a full-screen program (the setup utility): draws on the terminal's
// alternate screen from now on, so that ConsoleRestore brings back the
// screen the sysop had before.
void ConsoleUseAlternateScreen();

// Forgets what the terminal shows, so the next flush draws everything anew
// (after the terminal changed its size and may have moved what it showed).
void ConsoleRedrawAll();

// Turns the terminal's mouse reporting on (button presses and releases, in
// the normal and the SGR encodings) or off; ConsoleRestore turns it off.
void ConsoleSetMouseReporting(bool on);

// Takes the oldest mouse report the terminal sent; false when there is none.
bool ConsoleReadMouse(MouseReport& report);

}  // namespace platform
