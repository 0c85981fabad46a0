// CHAIN.TXT, the WWIV-style file: 2 caller's name, 11 level, 14 ANSI flag,
// 15 remote flag, 16 seconds left ("3600.00"), 20 rate, 21 port,
// 22 board name, 23 sysop's name.
#pragma once

namespace door {

void ReadChainTxt();

}  // namespace door
