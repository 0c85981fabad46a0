#include "platform/event_wait.h"

#include <linux/magic.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <string>
#include <unordered_map>

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/dos_name.h"
#include "platform/room_file.h"

namespace platform {

namespace {

struct Watch {
    int callerFd = -1;
    bool callerHungUp = false;
    int inotifyFd = -1;
    int watchId = -1;
    bool polled = false;  // changes cannot be watched: poll the directory
    bool inputPaused = false;
    bool outputHeld = false;
    // The last look at everything (the end of a wait, or a pass's look):
    // when, and whether the caller's connection and the console had nothing.
    bool justLooked = false;  // no look is needed before the next pass
    int64_t lookedUs = 0;
    bool callerQuiet = false, consoleQuiet = false;
    ChangeFilter filter;
    unsigned seen = 0;       // kinds of change not yet taken
    unsigned keepKinds = 0;  // the kinds whose names are kept
    std::vector<std::string> names;
    bool namesComplete = true;
    // The directory went (or was not there): watched again once it is
    // back, tried once a second, so a directory made anew idles again.
    std::string name;
    std::string path;  // the Linux directory watched
    // The files of it watched for their writes, by watch: their names.
    std::unordered_map<int, std::string> files;
    std::function<void(std::string_view)> onReplaced;
    bool lost = false;
    int64_t lastTry = 0;
};

constexpr int64_t kGatherMs = 2;
// How long a look that found no input is trusted by the line and the
// console: about one pass.
constexpr int64_t kQuietFreshUs = 500;
constexpr int kBurstWakes = 8;

Watch& State() {
    static Watch w;
    return w;
}

// Filesystems shared between machines, where a change made elsewhere
// sends no event here.
bool NetworkFilesystem(const std::string& path) {
    struct statfs fs;
    if (::statfs(path.c_str(), &fs) != 0) return false;
    constexpr std::array<int64_t, 7> kShared = {
        NFS_SUPER_MAGIC,       SMB_SUPER_MAGIC, 0xFF534D42 /* CIFS */, 0xFE534D42 /* SMB2 */,
        0x65735546 /* FUSE */, V9FS_MAGIC,      CODA_SUPER_MAGIC};
    for (int64_t magic : kShared)
        if (static_cast<int64_t>(fs.f_type) == magic) return true;
    return false;
}

void KeepName(Watch& w, std::string_view name) {
    if (w.names.size() < kKeptNames)
        w.names.emplace_back(name);
    else
        w.namesComplete = false;
}

// Notes a change of these kinds to the name; true when it concerns the program.
bool NoteChange(Watch& w, unsigned kinds, std::string_view name) {
    w.seen |= kinds;
    if (kinds == kAnyChange)
        w.namesComplete = false;
    else if ((kinds & w.keepKinds) != 0)
        KeepName(w, name);
    return kinds != 0;
}

// Another file may be under the name now ("" for any name).
void Replaced(const Watch& w, std::string_view name) {
    if (w.onReplaced) w.onReplaced(name);
}

unsigned KindsOf(const Watch& w, std::string_view name) { return w.filter ? w.filter(name) : kAnyChange; }

// An event of a file watched for its writes: a write is a change of its
// name; a move, a link count or mode that changed, or its end mean that
// it may no longer be the file under its name, which is a change too.
bool FileChanged(Watch& w, std::unordered_map<int, std::string>::iterator file, uint32_t mask) {
    if (mask & IN_IGNORED) {
        w.files.erase(file);
        return false;
    }
    const std::string name = file->second;
    if (mask & (IN_ATTRIB | IN_MOVE_SELF | IN_DELETE_SELF)) Replaced(w, name);
    return NoteChange(w, KindsOf(w, name), name);
}

// Reads every pending change event; true when one concerned the program.
bool ReadChanges(Watch& w) {
    bool concerned = false;
    alignas(inotify_event) char buf[16384];
    for (;;) {
        ssize_t n = ::read(w.inotifyFd, buf, sizeof buf);
        if (n <= 0) break;
        // A read that left room for one more event of the longest name
        // took the whole queue: no second read to learn it is empty.
        const bool drained = static_cast<size_t>(n) + sizeof(inotify_event) + NAME_MAX + 1 <= sizeof buf;
        for (ssize_t at = 0; at < n;) {
            const auto* e = reinterpret_cast<const inotify_event*>(buf + at);
            at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
            if (auto file = w.files.find(e->wd); file != w.files.end()) {
                concerned |= FileChanged(w, file, e->mask);
                continue;
            }
            // Events of a watch given up before (its removal's IN_IGNORED) are no news.
            if (e->wd != w.watchId && !(e->mask & IN_Q_OVERFLOW)) continue;
            unsigned kinds = kAnyChange;
            if (!(e->mask & (IN_Q_OVERFLOW | IN_DELETE_SELF | IN_IGNORED)) && e->len > 0)
                kinds = KindsOf(w, std::string_view(e->name));
            if ((e->mask & (IN_MOVED_TO | IN_DELETE)) && e->len > 0) Replaced(w, std::string_view(e->name));
            if (e->mask & IN_Q_OVERFLOW) Replaced(w, "");  // which names changed is lost
            if (e->mask & (IN_DELETE_SELF | IN_IGNORED)) {
                w.polled = w.lost = true;  // the directory itself went
                RoomNamesForget();
                Replaced(w, "");
            }
            concerned |= NoteChange(w, kinds, e->len > 0 ? std::string_view(e->name) : std::string_view());
        }
        if (drained) break;
    }
    return concerned;
}

}  // namespace

void EventSetCallerFd(int fd) {
    Watch& w = State();
    w.callerFd = fd;
    w.callerHungUp = false;
}

namespace {

void AddWatch(Watch& w) {
    DosPath dir = DosResolve(w.name);
    if (w.inotifyFd < 0) w.inotifyFd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    // Names that appear (renamed into place, as most room files are
    // written), go, or are written in place and closed by some other
    // program; not every create and write, so a file being written is not
    // read half done (a file kept open has a watch of its own).
    if (w.inotifyFd >= 0 && dir.ok && dir.exists)
        w.watchId = ::inotify_add_watch(w.inotifyFd, dir.path.c_str(),
                                        IN_MOVED_TO | IN_DELETE | IN_CLOSE_WRITE | IN_DELETE_SELF);
    bool network = dir.ok && NetworkFilesystem(dir.path);
    w.polled = w.watchId < 0 || network;
    w.lost = w.watchId < 0 && !network;
    w.path = dir.ok ? dir.path : std::string();
    Replaced(w, "");
    w.lastTry = MonotonicMs();
}

// What a look polls: the caller's connection (for input, or for room to
// write while its output is held), the console, and the change queue, each
// when there is one to watch; -1 for one left out.
struct LookSet {
    struct pollfd fds[3];
    int n = 0, caller = -1, console = -1, changes = -1;
};

LookSet InputsToLook(const Watch& w, bool withChanges) {
    LookSet s;
    if (w.callerFd >= 0 && !w.callerHungUp) {
        s.caller = s.n;
        short events = w.outputHeld ? POLLOUT : (w.inputPaused ? 0 : POLLIN);
        s.fds[s.n++] = {w.callerFd, events, 0};
    }
    int consoleFd = ConsoleInputFd();
    if (consoleFd >= 0 && !w.inputPaused) {
        s.console = s.n;
        s.fds[s.n++] = {consoleFd, POLLIN, 0};
    }
    if (withChanges && w.inotifyFd >= 0 && w.watchId >= 0) {
        s.changes = s.n;
        s.fds[s.n++] = {w.inotifyFd, POLLIN, 0};
    }
    return s;
}

// Notes whether the look found the caller's connection and the console
// without input (only where it asked for input).
void NoteLook(Watch& w, const LookSet& s) {
    auto quiet = [&s](int i) { return i >= 0 && (s.fds[i].events & POLLIN) && s.fds[i].revents == 0; };
    w.callerQuiet = quiet(s.caller);
    w.consoleQuiet = quiet(s.console);
    w.lookedUs = MonotonicUs();
}

void RewatchWhenBack(Watch& w) {
    if (!w.lost || MonotonicMs() - w.lastTry < 1000) return;
    w.watchId = -1;
    AddWatch(w);
    if (!w.lost) {
        w.seen = kAnyChange;  // anything may have changed meanwhile
        w.namesComplete = false;
    }
}

}  // namespace

void EventWatchDirectory(const std::string& dosName, ChangeFilter filter) {
    Watch& w = State();
    if (w.inotifyFd >= 0 && w.watchId >= 0) ::inotify_rm_watch(w.inotifyFd, w.watchId);
    w.watchId = -1;
    if (w.inotifyFd >= 0) ReadChanges(w);  // what the old watch left behind
    w.polled = false;
    w.filter = std::move(filter);
    w.seen = kAnyChange;
    w.names.clear();
    w.namesComplete = false;
    w.name = dosName;
    w.lost = false;
    w.justLooked = false;  // the last wait's look did not see this watch
    w.path.clear();
    Replaced(w, "");
    if (dosName.empty()) return;
    AddWatch(w);
}

unsigned EventWait(int timeoutMs) {
    Watch& w = State();
    RewatchWhenBack(w);
    if (w.polled && timeoutMs > kNetworkPollMs) timeoutMs = kNetworkPollMs;
    const int64_t until = MonotonicMs() + (timeoutMs > 0 ? timeoutMs : 0);
    // After a burst of changes of no concern the directory's events are let
    // gather a moment before they are read: a program that makes and deletes
    // files there without a pause then costs a wake-up per batch, not per
    // file. One or two (a write's temporary file) are read at once, so the
    // change that follows them is not held up.
    int64_t gatherUntil = 0;
    int unconcerned = 0;
    for (;;) {
        const int64_t now = MonotonicMs();
        LookSet look = InputsToLook(w, now >= gatherUntil);
        if (!w.inputPaused && ConsoleKeyBuffered()) return kWokeByConsole;
        w.justLooked = false;
        int64_t left = (now < gatherUntil ? std::min(until, gatherUntil) : until) - now;
        int ready = ::poll(look.fds, static_cast<nfds_t>(look.n), left > 0 ? static_cast<int>(left) : 0);
        if (ready < 0 && errno == EINTR) return kWokeBySignal;  // the door looks at it now
        if (ready < 0) break;
        if (ready == 0 && MonotonicMs() < until) continue;  // the gathering is over
        NoteLook(w, look);
        w.justLooked = true;
        if (ready == 0) break;
        if (look.caller >= 0 && (look.fds[look.caller].revents & (POLLHUP | POLLERR | POLLNVAL)))
            w.callerHungUp = true;
        unsigned woke = kWokeByTimeout;
        if (look.caller >= 0 && look.fds[look.caller].revents != 0) woke |= kWokeByCaller;
        if (look.console >= 0 && look.fds[look.console].revents != 0) woke |= kWokeByConsole;
        if (look.changes >= 0 && (look.fds[look.changes].revents & POLLIN) && ReadChanges(w))
            woke |= kWokeByChange;
        // A change of no concern (two other people's mailbox) sleeps on.
        if (woke != kWokeByTimeout || MonotonicMs() >= until) return woke;
        if (look.changes >= 0 && ++unconcerned >= kBurstWakes) gatherUntil = MonotonicMs() + kGatherMs;
    }
    // What another machine may have changed is looked at after every poll.
    if (w.polled) {
        w.seen = kAnyChange;
        w.namesComplete = false;
    }
    return kWokeByTimeout;
}

void EventCollectChanges() {
    Watch& w = State();
    if (w.justLooked) {
        // What arrived since is seen by the next wait, which returns at once.
        w.justLooked = false;
        return;
    }
    LookSet look = InputsToLook(w, true);
    if (look.n == 0) return;
    if (::poll(look.fds, static_cast<nfds_t>(look.n), 0) < 0) return;
    if (look.changes >= 0 && (look.fds[look.changes].revents & POLLIN)) ReadChanges(w);
    NoteLook(w, look);
}

bool EventInputQuiet(int fd) {
    const Watch& w = State();
    if (fd < 0 || MonotonicUs() - w.lookedUs > kQuietFreshUs) return false;
    if (fd == w.callerFd) return w.callerQuiet;
    if (fd == ConsoleInputFd()) return w.consoleQuiet;
    return false;
}

void EventPauseInput(bool paused) { State().inputPaused = paused; }

void EventCallerOutputHeld(bool held) { State().outputHeld = held; }

bool EventTakeChange(unsigned kinds) {
    Watch& w = State();
    bool seen = (w.seen & kinds) != 0;
    w.seen &= ~kinds;
    return seen;
}

void EventKeepNames(unsigned kinds) { State().keepKinds = kinds; }

const std::string& EventToldDirectory() {
    static const std::string none;
    const Watch& w = State();
    return w.polled || w.watchId < 0 ? none : w.path;
}

void EventOnNameReplaced(std::function<void(std::string_view name)> step) {
    State().onReplaced = std::move(step);
}

int EventWatchFile(int fd, const std::string& name) {
    Watch& w = State();
    if (w.inotifyFd < 0 || fd < 0) return -1;
    // Through the descriptor, so the watch is on this very file even if
    // another one came under the name meanwhile.
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    const int id =
        ::inotify_add_watch(w.inotifyFd, self.c_str(), IN_MODIFY | IN_ATTRIB | IN_MOVE_SELF | IN_DELETE_SELF);
    if (id >= 0) w.files[id] = name;
    return id;
}

void EventUnwatchFile(int id) {
    Watch& w = State();
    if (id < 0 || w.files.erase(id) == 0) return;
    ::inotify_rm_watch(w.inotifyFd, id);
}

ChangedNames EventTakeNames() {
    Watch& w = State();
    ChangedNames taken{std::move(w.names), w.namesComplete && !EventDirectoryPolled()};
    w.names.clear();
    w.namesComplete = true;
    return taken;
}

bool EventDirectoryPolled() {
    const Watch& w = State();
    // Nothing watched: no change is ever told, so every look must look.
    return w.polled || w.watchId < 0;
}

bool EventCallerHungUp() { return State().callerHungUp; }

}  // namespace platform
