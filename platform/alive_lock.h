// A lock that marks a node as alive: an open-file-description lock on the
// whole of a room file, held on a descriptor the node keeps open for its
// stay. The kernel drops it however the process ends, SIGKILL included, and
// any process can test it; a classic record lock would instead be dropped
// when the node closes any other descriptor of the file, as a scan that
// reads its own presence file does. OFD locks reach NFS servers as
// ordinary byte-range locks.
//
// Not every file system shows a lock to every process: one taken through a
// FUSE mount (or an NFS mount without lock service) is seen only through
// that mount. So a held file's modification time is also moved once a
// second while its holder waits for anything (the door calls AliveRefresh
// before every wait); a file whose lock cannot be seen still shows it is alive
// by a time stamp that moves.
#pragma once

#include <cstdint>
#include <string_view>

namespace platform {

// Which file a name referred to when it was looked at.
struct FileId {
    uint64_t dev = 0, ino = 0;
    bool operator==(const FileId&) const = default;
};

constexpr int64_t kAliveRefreshMs = 1000;

// A held room file. Not copyable: the lock lives as long as the descriptor.
struct AliveHold {
    AliveHold() = default;
    AliveHold(const AliveHold&) = delete;
    AliveHold& operator=(const AliveHold&) = delete;
    ~AliveHold();
    int fd = -1;
    FileId id;
};

// Writes the room file as RoomWrite does, with the lock taken on the new
// file before it is renamed into place, so no other node ever sees it
// unheld. An earlier hold is released once the new file is in place; on
// failure the earlier hold is kept.
bool AliveWrite(std::string_view dir, std::string_view leaf, std::string_view bytes, AliveHold& hold);

// True while the name refers to the held file.
bool AliveInPlace(std::string_view dir, std::string_view leaf, const AliveHold& hold);

// Gives up the lock and closes the descriptor.
void AliveRelease(AliveHold& hold);

enum class AliveState {
    kHeld,     // some process holds a lock on it
    kUnheld,   // a regular file nobody holds
    kMissing,  // no regular file of its own under the name
    kUnknown,  // the file system cannot tell (no lock support)
};

struct AliveProbe {
    AliveState state = AliveState::kMissing;
    FileId id;
    int64_t stampNs = 0;  // modification time, as the open file showed it
};

// Is the file under the name held by anyone? Opened without following a
// link and without blocking.
AliveProbe AliveTest(std::string_view dir, std::string_view leaf);

// Deletes the file under the name only when it is still the file probed,
// still unheld, and its time stamp has not moved since.
bool AliveDeleteUnheld(std::string_view dir, std::string_view leaf, const AliveProbe& probe);

// Moves the time stamp of every held file that was not moved for
// kAliveRefreshMs.
// Due when the monotonic clock passes a whole multiple of kAliveRefreshMs,
// so that it falls due with a caller's other clocks of that interval.
void AliveRefresh();
// Whether this process holds any file, and when its stamps are next due.
bool AliveHolding();
int64_t AliveRefreshDueMs();

}  // namespace platform
