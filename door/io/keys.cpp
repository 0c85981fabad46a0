#include "door/io/keys.h"

#include <deque>
#include <optional>

#include "door/io/door_state.h"
#include "door/io/exit_cleanup.h"
#include "door/io/output.h"
#include "door/io/serial.h"
#include "door/io/status_line.h"
#include "door/io/sysop_keys.h"  // climbs: every key wait serves the sysop's keys, and the chat F2 opens waits for keys
#include "door/io/time_slice.h"
#include "platform/clock.h"
#include "platform/console.h"

namespace door {

namespace {

constexpr uint8_t kCr = 13, kLf = 10;
// The status line's clock shows seconds.
constexpr int64_t kStatusRefreshMs = 1000;
// Keys a display file passed over wait here; beyond this many the caller's
// bytes stay in the connection until the room has taken some.
constexpr size_t kKeptMax = 4096;

struct KeptKey {
    uint8_t key;
    bool remote;
};

// The key input of a run: the caller's next byte once it has passed the
// filter, whether the byte before it was a CR, what a served function key
// left, and the keys kept for the room.
struct KeyInput {
    std::optional<uint8_t> callerKey;
    bool afterCr = false;
    uint8_t servedKey = 0;  // 3 after the sysop chat
    std::deque<KeptKey> kept;
};

KeyInput input;

// Bytes the key wait would never return (NUL, Ctrl-A, Ctrl-N) are taken
// where they are read, so nobody who asked whether a key is waiting then
// blocks for the next one; and an LF or NUL right after a CR is the rest
// of the terminal's Enter, while an LF after anything else is an Enter.
bool CallerKeyReady() {
    while (!input.callerKey && Serial().byteWaiting()) {
        uint8_t b = Serial().receiveByte();
        bool restOfEnter = input.afterCr && (b == kLf || b == 0);
        input.afterCr = b == kCr;
        if (restOfEnter || b == 0 || b == 1 || b == 14) continue;
        // A client that sends a bare LF for Enter (nc, some web bridges).
        input.callerKey = b == kLf ? kCr : b;
    }
    return input.callerKey.has_value();
}

uint8_t TakeCallerKey() {
    uint8_t key = *input.callerKey;
    input.callerKey.reset();
    return key;
}

// A pending local function key is served as soon as anyone asks whether a
// key is waiting, so a wait that only asked never stalls on a key that the
// key wait would not return; Ctrl-A and Ctrl-N are taken the same way.
bool LocalKeyReady() {
    while (input.servedKey == 0 && platform::ConsoleKeyPressed()) {
        uint8_t next = platform::ConsolePeekKey();
        if (next == 1 || next == 14) {
            platform::ConsoleReadKey();
            continue;
        }
        if (next != 0) return true;
        input.servedKey = ReadLocalKey();
    }
    return input.servedKey != 0;
}

bool NewKeyWaiting() {
    if (!Door.LocalMode && CallerKeyReady()) return true;
    return LocalKeyReady();
}

// The poll loop of the key wait, for keys not yet seen by anyone. It
// sleeps between looks until the next key or the status line's second.
uint8_t PollNewKey() {
    Door.LastKeyRemote = false;
    int64_t nextStatus = 0;  // the first look refreshes the status line
    for (;;) {
        uint8_t key = 0;
        ServiceSignals();
        if (!Door.LocalMode) {
            if (!CarrierPresent()) CarrierLost();
            if (CallerKeyReady()) {
                key = TakeCallerKey();
                Door.LastKeyRemote = true;
            }
        }
        // A caller's key read in this poll is never replaced by a local one:
        // the local key simply waits for the next poll.
        if (key == 0 && LocalKeyReady()) {
            Door.LastKeyRemote = false;
            key = ReadLocalKey();
        }
        int64_t now = platform::MonotonicMs();
        if (Door.StatusOn && now >= nextStatus) {
            StatusUpdate();
            nextStatus = now + kStatusRefreshMs;
        }
        platform::ConsoleFlushIfDue();
        if (key != 0) return key;
        SleepUntil(Door.StatusOn ? nextStatus : now + kStatusRefreshMs);
    }
}

uint8_t WaitNewKey() {
    for (;;) {
        uint8_t key = PollNewKey();
        if (key != 1 && key != 14) return key;
    }
}

}  // namespace

void KeyInputReset() { input = KeyInput{}; }

uint8_t ReadLocalKey() {
    if (input.servedKey != 0) {
        uint8_t key = input.servedKey;
        input.servedKey = 0;
        return key;
    }
    uint8_t key = platform::ConsoleReadKey();
    if (key != 0) return key;
    uint8_t scan = platform::ConsoleReadKey();
    if (scan >= 59 && scan <= 68) return SysopFunctionKey(scan - 58);
    return 0;
}

uint8_t KeyPoll() {
    if (!input.kept.empty()) {
        KeptKey k = input.kept.front();
        input.kept.pop_front();
        Door.LastKeyRemote = k.remote;
        return k.key;
    }
    return PollNewKey();
}

uint8_t WaitKey() {
    for (;;) {
        uint8_t key = KeyPoll();
        if (key != 1 && key != 14) return key;
    }
}

namespace {

uint8_t Printable(uint8_t key) {
    if (key == 0 || key == 8 || key == 9 || key == 13 || key == 27) return key;
    if (key < 32 || key >= 128) return '.';
    return key;
}

}  // namespace

uint8_t WaitPrintableKey() { return Printable(WaitKey()); }

bool IsCp437Letter(uint8_t byte) {
    switch (byte) {
    case 144: case 152: case 154: case 155: case 157: case 158: case 159: return false;
    default: return (byte >= 128 && byte <= 175) || (byte >= 224 && byte <= 254);
    }
}

uint8_t WaitTextKey() {
    uint8_t key = WaitKey();
    return IsCp437Letter(key) ? key : Printable(key);
}

bool KeyWaiting() { return !input.kept.empty() || NewKeyWaiting(); }

uint8_t DisplayPauseKey() {
    constexpr uint8_t kPause = 19, kStopK = 11, kStopC = 3;
    while (input.kept.size() < kKeptMax && NewKeyWaiting()) {
        uint8_t key = WaitNewKey();
        if (key == kPause) key = WaitNewKey();
        if (key == kStopK || key == kStopC) return key;
        if (key != kPause) input.kept.push_back(KeptKey{key, Door.LastKeyRemote});
    }
    return 0;
}

namespace {

// Splits TypeAhead at its first ";": the part before is the answer.
std::string TakeTypeAhead(int maxLength) {
    std::string& ahead = Door.TypeAhead;
    size_t semi = ahead.find(';');
    std::string answer = ahead.substr(0, semi);
    ahead = semi == std::string::npos ? std::string() : ahead.substr(semi + 1);
    if (static_cast<int>(answer.size()) > maxLength)
        answer.resize(static_cast<size_t>(std::max(maxLength, 0)));
    return answer;
}

}  // namespace

std::string InputLine(int maxLength) {
    std::string result;
    if (!Door.TypeAhead.empty()) {
        result = TakeTypeAhead(maxLength);
        if (!result.empty()) {
            SendText(result);
            SendLine("");
            return result;
        }
    }
    for (;;) {
        uint8_t key = WaitPrintableKey();
        if (key == 13) break;
        if (key == 8) {
            if (!result.empty()) {
                result.pop_back();
                SendText("\b \b");
            }
            continue;
        }
        char c = static_cast<char>(key);
        SendText(std::string_view(&c, 1));
        if (static_cast<int>(result.size()) < maxLength) result += c;
    }
    if (result.find(';') != std::string::npos) {
        Door.TypeAhead = result;
        result = TakeTypeAhead(maxLength);
    }
    SendLine("");
    return result;
}

}  // namespace door
