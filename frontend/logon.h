// The front end's part of a BBS logon, on the caller's telnet connection
// before the door starts: asks for a name and writes the node's DOOR32.SYS.
#pragma once

#include <string>

namespace frontend {

// Asks the caller's name on the socket (printable characters, at most 30,
// echoed; "Guest" when none is given). False when the caller hangs up or
// types nothing for two minutes.
bool AskName(int socket, int node, std::string& name);

// DOOR32.SYS for a telnet caller on the socket handle, LF line ends.
std::string Door32Text(int handle, int node, const std::string& name);

}  // namespace frontend
