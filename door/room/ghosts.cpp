#include "door/room/ghosts.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "door/io/door_state.h"
#include "door/io/exit_cleanup.h"
#include "door/io/serial.h"
#include "door/io/time_slice.h"
#include "door/room/presence_listing.h"
#include "door/room/room_clocks.h"
#include "door/room/room_file_io.h"
#include "door/room/room_files.h"
#include "door/room/room_state.h"
#include "platform/alive_lock.h"
#include "platform/clock.h"
#include "platform/event_wait.h"

namespace door {

namespace {

// A presence file found unheld, with its time stamp as then, and since
// when (this node's clock) it has been so.
struct Suspect {
    std::string name;
    platform::AliveProbe probe;
    int64_t since = 0;
};

std::vector<Suspect> suspects;
int64_t lastLook = -kGhostLookMs;

// The mailboxes to and from the node: "FNodc" + node + "." + any, and back.
void RemoveMailboxesOf(const std::string& node) {
    for (const std::string& pattern : {MailboxFile(node, "*"), MailboxFile("*", node)}) {
        for (const std::string& listed : RoomFileList(pattern)) {
            std::optional<MailboxEnds> ends = MailboxNodes(listed);
            if (ends && (ends->sender == node || ends->receiver == node))
                RoomFileDelete(MailboxFile(ends->sender, ends->receiver));
        }
    }
}

bool RemoveGhost(const std::string& name, const std::string& node, const platform::AliveProbe& probe) {
    if (!platform::AliveDeleteUnheld(Room.ChatDir, name, probe)) return false;
    PresenceListingStale();
    RemoveMailboxesOf(node);
    return true;
}

}  // namespace

int SweepGhosts(bool force) {
    int64_t now = platform::MonotonicMs();
    if (!force && !ClockDue(lastLook, kGhostLookMs, now)) return static_cast<int>(suspects.size());
    lastLook = now;
    std::vector<Suspect> still;
    for (const std::string& name : PresenceListing()) {
        std::string node = PresenceNode(name);
        if (node.empty() || node == Room.MyNodeText) continue;
        platform::AliveProbe probe = platform::AliveTest(Room.ChatDir, name);
        if (probe.state != platform::AliveState::kUnheld) continue;
        // Unheld as long as the same file stands with the same time stamp: a
        // holder whose lock this node cannot see (through another mount)
        // moves the stamp every second.
        Suspect s{name, probe, now};
        for (const Suspect& old : suspects)
            if (old.name == name && old.probe.id == probe.id && old.probe.stampNs == probe.stampNs)
                s.since = old.since;
        if (now - s.since >= kGhostGraceMs && RemoveGhost(name, node, probe)) continue;
        still.push_back(s);
    }
    suspects = std::move(still);
    return static_cast<int>(suspects.size());
}

int64_t NextGhostLookMs() { return Room.ScanCount > 1 || !suspects.empty() ? ClockDueMs(lastLook, kGhostLookMs) : kNeverMs; }

void ClearOwnGhost() {
    std::string name = RoomFileLeaf(PresenceFile(Room.MyNodeText));
    platform::AliveProbe probe = platform::AliveTest(Room.ChatDir, name);
    if (probe.state == platform::AliveState::kUnheld) RemoveGhost(name, Room.MyNodeText, probe);
}

void ResetGhosts() {
    suspects.clear();
    lastLook = platform::MonotonicMs() - kGhostLookMs;
}

void WaitOutGhosts() {
    int64_t until = platform::MonotonicMs() + kGhostGraceMs + kGhostLookMs;
    // Keys typed meanwhile wait for the room; they do not end the sleeps.
    platform::EventPauseInput(true);
    while (SweepGhosts(true) > 0 && platform::MonotonicMs() < until) {
        SleepUntil(platform::MonotonicMs() + kGhostLookMs / 5);
        if (!Door.LocalMode && !CarrierPresent()) {
            platform::EventPauseInput(false);
            CarrierLost();
        }
    }
    platform::EventPauseInput(false);
}

}  // namespace door
