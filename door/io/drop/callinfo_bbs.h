// CALLINFO.BBS, the older Wildcat-style file: 1 caller's name, 4 level,
// 5 minutes left, 6 "COLOR" or "MONO", 28 "LOCAL" or "REMOTE", 29 port
// ("COM2"), 31 rate.
#pragma once

namespace door {

void ReadCallinfoBbs();

}  // namespace door
