// A TCP listener on the loopback interface, for the telnet front end that
// plays the BBS on one machine.
#pragma once

#include <string>

namespace platform {

// Listens on 127.0.0.1:port (0 picks a free port); the socket, or -1 with
// the reason in error. boundPort is the port it got.
int ListenLoopback(int port, int& boundPort, std::string& error);

// A connection waiting on the listener, taken within timeoutMs; -1 when none
// came (or a signal arrived). The socket is close-on-exec.
int AcceptConnection(int listenFd, int timeoutMs);

// "address:port" of the other end of a connected socket.
std::string PeerName(int fd);

void CloseDescriptor(int fd);

}  // namespace platform
