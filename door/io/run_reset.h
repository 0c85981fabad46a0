// One reset of a whole door run: every record and every piece of state the
// door I/O layer keeps between calls goes back to its start value. Start-up
// and the tests use the same reset.
#pragma once

namespace door {

void ResetDoorRun();

}  // namespace door
