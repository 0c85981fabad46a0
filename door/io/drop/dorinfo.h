// DORINFOn.DEF, the 13-line file of RBBS and QuickBBS-style boards:
// 1 board name, 2-3 sysop, 4 port ("COM1"), 5 rate ("2400 BAUD,N,8,1"),
// 6 network flag, 7-8 caller's first and last name, 9 city, 10 graphics
// (0 plain, 1 PC graphics or ANSI, 2 ANSI), 11 level, 12 minutes left.
#pragma once

namespace door {

void ReadDorinfo();  // QUICK and RBBS

}  // namespace door
