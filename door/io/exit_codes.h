// The door's exit codes, as the BBS that started it sees them. A caller who
// leaves, hangs up or runs out of time is a normal end; the others are
// start-up refusals the sysop has to look into (the message is on the
// console, on standard error and in the system log).
#pragma once

namespace door {

inline constexpr int kExitNormal = 0;        // normal end, hang-up, console closed
inline constexpr int kExitNoSysopLevel = 1;  // the control file's SYSSEC line missing or not a number
inline constexpr int kExitBadConfig = 2;     // control file missing or invalid
inline constexpr int kExitBadDropFile = 3;   // drop file missing or invalid
inline constexpr int kExitBadLine = 4;       // the caller's line or handle unusable
inline constexpr int kExitChatDir = 5;       // chat directory missing, unwritable or unsafe

}  // namespace door
