// The caller's port through the serial driver: opened at the rate the run
// settled on (the locked rate first), flushed, purged and closed, with the
// door's own gathered output going first or thrown away with it.
#pragma once

namespace door {

// Whether the last OpenPort initialised the port.
extern bool PortInitialised;

void OpenPort();
void FlushOutput();
void PurgeOutput();
void ClosePort();

// The port's start value: not initialised.
void ResetPort();

}  // namespace door
