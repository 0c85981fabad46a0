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
// The next key; Ctrl-A and Ctrl-N are never returned.
uint8_t WaitKey();
// WaitKey with control and high bytes other than 8, 9, 13, 27 shown as ".".
uint8_t WaitPrintableKey();
// True when a key can be read without waiting.
bool KeyWaiting();
// An edited, echoed line of at most maxLength characters, honouring ";" type-ahead.
std::string InputLine(int maxLength);

}  // namespace door
