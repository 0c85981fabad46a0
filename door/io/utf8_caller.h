// A caller on a UTF-8 terminal (Utf8Caller, control-file UTF8 or /U): the
// caller's line carries UTF-8 while the rest of the door deals in code page
// 437. A RIPscrip terminal is its own byte protocol and gets the bytes as
// they are.
#pragma once

#include "door/io/serial_driver.h"

namespace door {

// Whether what goes to and comes from the caller is translated now.
bool CallerLineIsUtf8();

// The line's driver with the translation in front of it: every send goes
// out as whole UTF-8 sequences, and keys are read through a decoder that
// keeps a sequence cut between two reads until its end arrives.
SerialDriver Utf8CallerDriver(SerialDriver line);

}  // namespace door
