// The sysop's function keys at the local console: F1 the status line's
// help, F2 the sysop chat, F7 and F8 five minutes more or less, F10 the
// caller ejected. Every key wait serves them.
#pragma once

#include <cstdint>

namespace door {

// A sysop function key, n = 1..10; returns the key to deliver to the key wait.
uint8_t SysopFunctionKey(int n);

// F10: the farewell line to the caller and a short pause; the run's end follows.
void EjectCaller();

}  // namespace door
