// What the tests of the telnet front end share: a copy of the sample door
// directory whose chat directory is the test's own, the port a started front
// end listens on, and a caller who gives a name and steps inside.
#pragma once

#include <string>

#include "tests/support/door_dir.h"
#include "tests/support/door_process.h"
#include "tests/support/telnet_caller.h"

namespace support {

// Copies the shipped sample into doorDir with its EXTRA line naming chat.
void CopySampleDoorDir(const TempDir& doorDir, const TempDir& chat);

// Waits for the front end to say where it listens; the port, or -1.
int FrontEndPort(DoorProcess& frontEnd);

// Answers the name question and presses Enter at the title page; false
// (with the caller's screen in the failure) when either does not come.
bool StepInside(TelnetCaller& caller, const std::string& name);

}  // namespace support
