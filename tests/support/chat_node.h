// One node of the chat room under test: a door directory with its control
// file, display files and the caller's drop file, and the real door running
// for that caller. Several nodes share one chat directory.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/door_dir.h"
#include "tests/support/door_process.h"

namespace support {

struct CallerSpec {
    int node = 1;
    std::string name = "Alice Smith";  // full name as the BBS writes it
    int level = 50;
    int minutes = 60;
    std::string graphics = "GR";  // DOOR.SYS line 20: GR, RIP or NG
    std::string port = "COM1:";   // DOOR.SYS line 1; "COM0:" is a local run
    std::string rate = "38400";   // DOOR.SYS lines 2 and 5
};

// Files of a door directory: name and content.
using DoorFiles = std::vector<std::pair<std::string, std::string>>;

// A DOOR.SYS of 52 lines as BBS programs write it.
std::string DoorSys(const CallerSpec& caller);

// Control-file lines for a door reading DOOR.SYS, with the chat directory.
std::vector<std::string> ControlLines(const std::string& chatDir);

// The display files the room shows, small and recognisable.
void WriteDisplayFiles(const TempDir& doorDir);

class ChatNode {
public:
    // Starts the door for the caller in its own door directory; extra control
    // lines are appended, options can change how the door is run, and files
    // are written into the door directory before the door starts.
    ChatNode(const TempDir& chatDir, CallerSpec caller, std::vector<std::string> extraControl = {},
             DoorOptions options = {}, const DoorFiles& files = {});

    DoorProcess& Door() { return *door_; }
    const TempDir& DoorDir() const { return doorDir_; }
    const CallerSpec& Caller() const { return caller_; }
    std::string FirstName() const;

    // Waits for the title page, presses Enter and waits for the room frame.
    // Returns false (with the screens in the failure message) when it does not come.
    bool EnterRoom();
    // Types on the caller's side.
    void Type(std::string_view text) { door_->SendCaller(text); }

private:
    TempDir doorDir_;
    CallerSpec caller_;
    std::unique_ptr<DoorProcess> door_;
};

}  // namespace support
