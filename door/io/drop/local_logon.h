// The local logon: no drop file, the sysop types the caller's name at the
// local console.
#pragma once

namespace door {

// No drop file: the sysop types the caller's name at the local console.
void LocalLogon();

}  // namespace door
