// A caller played by the test: bytes the door sends are collected, bytes
// the caller types are queued, and the carrier can be dropped.
#pragma once

#include <deque>
#include <memory>
#include <stdexcept>
#include <string>

#include "door/io/door_state.h"
#include "door/io/end_program.h"
#include "door/io/exit_cleanup.h"
#include "door/io/output.h"
#include "door/io/run_reset.h"
#include "door/io/local_ansi.h"
#include "door/io/serial.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/screen.h"

namespace testing_support {

struct ProgramEnded : std::runtime_error {
    int code;
    explicit ProgramEnded(int c) : std::runtime_error("program ended"), code(c) {}
};

struct ScriptedCaller {
    std::string sent;
    std::deque<uint8_t> typed;
    bool carrier = true;
    int purges = 0;

    void Type(std::string_view bytes) {
        for (char c : bytes) typed.push_back(static_cast<uint8_t>(c));
    }
    std::string TakeSent() {
        std::string s;
        s.swap(sent);
        return s;
    }
};

// Installs a scripted caller as the serial driver and resets the door's state.
inline std::shared_ptr<ScriptedCaller> InstallScriptedCaller() {
    auto caller = std::make_shared<ScriptedCaller>();
    door::SerialDriver d = door::NullSerialDriver();
    d.sendByte = [caller](uint8_t b) { caller->sent += static_cast<char>(b); };
    d.byteWaiting = [caller] { return !caller->typed.empty(); };
    d.receiveByte = [caller] {
        if (caller->typed.empty()) return static_cast<uint8_t>(0);
        uint8_t b = caller->typed.front();
        caller->typed.pop_front();
        return b;
    };
    d.carrierPresent = [caller] { return caller->carrier; };
    d.purgeOutput = [caller] { ++caller->purges; };
    door::SetSerialDriver(d);
    // The tests read what was sent right after each call.
    door::SetCallerOutputBuffered(false);
    return caller;
}

// A fresh door run with the scripted caller: state reset, screen cleared,
// no real waits, and the program's end turned into an exception.
inline std::shared_ptr<ScriptedCaller> FreshDoor() {
    door::ResetDoorRun();
    platform::ScreenReset(platform::LocalScreen());
    platform::SetDelayFunction([](int) {});
    door::SetExitHandler([](int code) { throw ProgramEnded(code); });
    platform::ConsoleDiscardKeys();
    door::Door.StatusOn = false;
    return InstallScriptedCaller();
}

}  // namespace testing_support
