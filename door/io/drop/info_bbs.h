// INFO.BBS, the Phoenix-style file: 1 caller's name, 2 rate, 3 port,
// 4 level, 5 local flag, 7 minutes left, 8 ANSI flag.
#pragma once

namespace door {

void ReadInfoBbs();

}  // namespace door
