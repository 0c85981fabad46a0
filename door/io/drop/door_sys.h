// DOOR.SYS, the 52-line file: 1 port ("COM1:", "COM0:" for local), 5 rate,
// 10 caller's name, 15 level, 19 minutes left, 20 "GR", "RIP" or "NG".
#pragma once

namespace door {

void ReadDoorSys();

}  // namespace door
