// JUMPER.DAT, the 17-line file of 2AM-style boards: 1 board, 2 owner,
// 3 user name, 4 account number, 5-6 caller's first and last name, 7 city,
// 8 minutes left, 9 port, 10 rate, 15 IBM graphics flag, 16 ANSI flag.
#pragma once

namespace door {

void ReadJumperDat();

}  // namespace door
