// The floors the room's figures are set against, measured in this process
// alone: the file operations that carry one character between two nodes
// done back to back, and a key's way through two pseudo-terminals.
#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace bench {

struct FloorRun {
    double charsPerSecond = 0;
    long long wrong = 0;  // handshakes that read back something else
};

// One character's handshake with the room-file calls the door makes, on
// the names it gives them (its chat directory in upper case, "FNodc1.2"):
// the sender finds the mailbox empty and writes the character, the
// receiver finds it and marks the mailbox empty. The directory is watched
// with the door's own change mask all the while. `dir` is a Linux path.
FloorRun PlatformHandshakes(const std::string& dir, std::chrono::milliseconds span);

// The same handshake, watched the same way, in the fewest system calls that
// keep its safety: a read is open (no link followed, never blocking),
// fstat, read, close; a write is an exclusive create, write, close, rename.
FloorRun BareHandshakes(const std::string& dir, std::chrono::milliseconds span);

// Milliseconds from a key written to one pseudo-terminal until this process
// reads it from a second one, a thread copying it from the first to the
// second in between, as a door copies a key from one caller to another.
std::vector<double> PtyPathLatencies(int keys, std::chrono::milliseconds gap);

}  // namespace bench
