// SFDOORS.DAT, the Spitfire-style file: 2 caller's name, 5 rate, 6 port,
// 7 minutes left, 10 ANSI flag, 11 level.
#pragma once

namespace door {

void ReadSfdoorsDat();

}  // namespace door
