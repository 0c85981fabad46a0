// The floors the room's figures are set against, measured in this process
// alone: the file operations that carry one character between two nodes
// done back to back, and a key's way through two pseudo-terminals.
#pragma once

#include <chrono>
#include <random>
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
// by the door's own change watch all the while, which lets the mailbox be
// kept open as in a node. `dir` is a Linux path.
FloorRun PlatformHandshakes(const std::string& dir, std::chrono::milliseconds span);

// The same handshake, watched with the door's change masks, in the fewest
// system calls that keep its safety: the mailbox opened once (no link
// followed, never blocking) and checked with fstat, then one positioned
// read a look and one positioned write a write.
FloorRun BareHandshakes(const std::string& dir, std::chrono::milliseconds span);

// The bare handshake between two threads, each with its own watch, as two
// nodes make it: each end keeps looking for 200 us (as long as a node
// stays awake after a pass that moved something), then sleeps until the
// next change event. What the door adds to it is its callers' streams and
// its own passes.
FloorRun TwoNodeHandshakes(const std::string& dir, std::chrono::milliseconds span);

// Milliseconds from a key written to one pseudo-terminal until this process
// reads it from a second one, a thread copying it from the first to the
// second in between, as a door copies a key from one caller to another.
// The keys come at the echo's pace (kTypingGapMin to kTypingGapMax apart,
// at random), so both sides wake from sleeps of the same length.
constexpr std::chrono::microseconds kTypingGapMin{20000}, kTypingGapMax{50000};
std::vector<double> PtyPathLatencies(int keys, std::mt19937& random);

}  // namespace bench
