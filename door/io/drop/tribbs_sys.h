// TRIBBS.SYS: 1 record number, 2 caller's name, 3 password, 4 level,
// 5 expert flag, 6 ANSI flag, 7 minutes left, 11 node, 12 port, 13 caller's
// rate, 14 locked rate.
#pragma once

namespace door {

void ReadTribbsSys();

}  // namespace door
