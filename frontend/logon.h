// The front end's part of a BBS logon, on the caller's telnet connection
// before the door starts: asks for a name (and the client about its
// terminal) and writes the node's DOOR32.SYS.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/telnet_client_facts.h"

namespace frontend {

struct Logon {
    std::string name;
    platform::TelnetClientFacts client;  // what the client said of its terminal
};

enum class LogonEnd { kDone, kHungUp, kTimeUp };

// Asks the caller's name on the socket (printable characters, at most 30,
// echoed; "Guest" when none is given). The caller has limitMs for the whole
// name line: keys that never end a line buy no time, so connections that
// trickle bytes cannot hold the front end's slots. Meanwhile the client is
// asked about its terminal; its answers are waited for briefly after the name.
LogonEnd AskName(int socket, int node, int64_t limitMs, Logon& logon);

// Sends a line of text to the caller on the socket and waits briefly until it is out.
void TellCaller(int socket, std::string_view text);

// DOOR32.SYS for a telnet caller on the socket handle, LF line ends.
std::string Door32Text(int handle, int node, const std::string& name);

}  // namespace frontend
