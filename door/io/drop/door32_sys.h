// DOOR32.SYS, the eleven-line file of BBS programs that hand a native door
// its connection: 1 comm type (0 local, 1 serial, 2 telnet), 2 the inherited
// handle, 3 rate, 4 BBS program, 5 user record, 6 real name, 7 alias,
// 8 level, 9 minutes left, 10 emulation, 11 node.
#pragma once

namespace door {

void ReadDoor32Sys();

}  // namespace door
