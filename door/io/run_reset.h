// One reset of a whole door run: every record and every piece of state the
// door I/O layer keeps between calls goes back to its start value. Each
// phase of a start has its own named reset, which the phase takes as it
// begins; the run's reset takes them all, in the order of a start. Start-up
// and the tests use the same reset.
#pragma once

namespace door {

void ResetDoorRun();

}  // namespace door
