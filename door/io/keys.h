// Key input: the caller's keys merged with the local keyboard. Every key
// wait checks the carrier, keeps the status line and time limit, serves
// the sysop's function keys and gives the processor back while idle.
#pragma once

#include <cstdint>
#include <string>

namespace door {

// The poll loop behind WaitKey.
uint8_t KeyPoll();
// One local key; extended keys go to the sysop keys and give 0 (3 after F2's chat).
uint8_t ReadLocalKey();
// The next key; Ctrl-A and Ctrl-N are never returned. NUL, Ctrl-A and
// Ctrl-N from the caller, and an LF or NUL right after a CR, are dropped
// where they are read; any other LF from the caller is a CR (Enter).
uint8_t WaitKey();
// WaitKey with control and high bytes other than 8, 9, 13, 27 shown as ".".
uint8_t WaitPrintableKey();
// The letters and signs of code page 437 above ASCII (128-175, 224-254):
// accented letters, currency, Greek, fractions. Shades, blocks and box
// drawing (176-223, the action marker 219 among them) are not, nor is 255.
// Nor are the seven bytes that, on a terminal taking 8-bit controls, open
// a control sequence or string or make the terminal answer (144 DCS,
// 152 SOS, 154 DECID, 155 CSI, 157 OSC, 158 PM, 159 APC: É ÿ Ü ¢ ¥ ₧ ƒ in
// code page 437): what one caller types reaches every other caller's
// terminal.
bool IsCp437Letter(uint8_t byte);
// WaitPrintableKey that keeps those letters and signs as typed.
uint8_t WaitTextKey();
// True when a key can be read without waiting.
bool KeyWaiting();
// The pause check of a display file inside the room: keys that arrived
// since the last look are taken; Ctrl-S waits for the next one, and Ctrl-K
// or Ctrl-C is returned (the display stops); every other key is kept, in
// order, for the next key wait. 0 when nothing stops the display.
uint8_t DisplayPauseKey();
// Forgets every key not yet taken and the line-end state (a new run).
void KeyInputReset();
// An edited, echoed line of at most maxLength characters, honouring ";" type-ahead.
std::string InputLine(int maxLength);

}  // namespace door
