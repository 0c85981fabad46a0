// The floors the room's figures are set against, measured in this process
// alone: the file operations that carry one character between two nodes
// done back to back, and a key's way through two pseudo-terminals.
#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace bench {

// How a floor names the mailbox.
enum class MailboxNaming {
    kAsTheDoor,  // as the door names it: its chat directory in upper case, "FNodc1.2"
    kExact,      // the names as they are on disk: each component found at once
};

struct FloorRun {
    double charsPerSecond = 0;
    long long wrong = 0;  // handshakes that read back something else
};

// One character's handshake with the platform's own calls, as the door
// makes them: the sender finds the mailbox empty and writes the character,
// the receiver finds it and marks the mailbox empty. `dir` is a Linux path.
FloorRun PlatformHandshakes(const std::string& dir, MailboxNaming naming, std::chrono::milliseconds span);

// The same handshake in the system calls the platform ends in, without
// resolving DOS names.
FloorRun BareHandshakes(const std::string& dir, std::chrono::milliseconds span);

// Milliseconds from a key written to one pseudo-terminal until this process
// reads it from a second one, a thread copying it from the first to the
// second in between, as a door copies a key from one caller to another.
std::vector<double> PtyPathLatencies(int keys, std::chrono::milliseconds gap);

}  // namespace bench
