#include "door/io/keys.h"

#include "door/io/door_start.h"
#include "door/io/door_state.h"
#include "door/io/exit_cleanup.h"
#include "door/io/output.h"
#include "door/io/serial.h"
#include "door/io/status_line.h"
#include "platform/console.h"

namespace door {

namespace {

// What a served function key left for the key wait (3 after the sysop chat).
uint8_t servedKey = 0;

// A pending local function key is served as soon as anyone asks whether a
// key is waiting, so a wait that only asked never stalls on a key that the
// key wait would not return.
bool LocalKeyReady() {
    while (servedKey == 0 && platform::ConsoleKeyPressed()) {
        if (platform::ConsolePeekKey() != 0) return true;
        servedKey = ReadLocalKey();
    }
    return servedKey != 0;
}

}  // namespace

uint8_t ReadLocalKey() {
    if (servedKey != 0) {
        uint8_t key = servedKey;
        servedKey = 0;
        return key;
    }
    uint8_t key = platform::ConsoleReadKey();
    if (key != 0) return key;
    uint8_t scan = platform::ConsoleReadKey();
    if (scan >= 59 && scan <= 68) return SysopFunctionKey(scan - 58);
    return 0;
}

uint8_t KeyPoll() {
    Door.IdleCount = 0;
    Door.LastKeyRemote = false;
    for (;;) {
        uint8_t key = 0;
        ServiceSignals();
        if (!Door.LocalMode) {
            if (!CarrierPresent()) CarrierLost();
            if (Serial().byteWaiting()) {
                key = Serial().receiveByte();
                Door.LastKeyRemote = true;
            }
        }
        // A caller's key read in this poll is never replaced by a local one:
        // the local key simply waits for the next poll.
        if (key == 0 && LocalKeyReady()) {
            Door.LastKeyRemote = false;
            key = ReadLocalKey();
        }
        if (key == 0 && Door.IdleCount % 100 == 99) GiveTimeSlice();
        ++Door.IdleCount;
        if (Door.StatusOn) {
            if (Door.IdleCount == 1)
                StatusUpdate();
            else if (Door.IdleCount > 1000)
                Door.IdleCount = 0;
        }
        platform::ConsoleFlushIfDue();
        if (key != 0) return key;
    }
}

uint8_t WaitKey() {
    for (;;) {
        uint8_t key = KeyPoll();
        if (key != 1 && key != 14) return key;
    }
}

uint8_t WaitPrintableKey() {
    uint8_t key = WaitKey();
    if (key == 0 || key == 8 || key == 9 || key == 13 || key == 27) return key;
    if (key < 32 || key >= 128) return '.';
    return key;
}

bool KeyWaiting() {
    if (!Door.LocalMode && Serial().byteWaiting()) return true;
    return LocalKeyReady();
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
