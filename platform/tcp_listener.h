// A TCP listener on the loopback interface, for the telnet front end that
// plays the BBS on one machine.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// Listens on 127.0.0.1:port (0 picks a free port); the socket, or -1 with
// the reason in error. boundPort is the port it got.
int ListenLoopback(int port, int& boundPort, std::string& error);

// A connection waiting on the listener, taken within timeoutMs; -1 when none
// came (or a signal arrived). The socket is close-on-exec.
int AcceptConnection(int listenFd, int timeoutMs);

// "address:port" of the other end of a connected socket.
std::string PeerName(int fd);

// Sends text without waiting (what does not fit is dropped) and ends the
// sending side: for a connection that is refused.
void SendFarewell(int fd, std::string_view text);
// Reads and drops whatever the peer sent; true once it has closed its side
// (or the socket failed). Closing a socket with unread input resets the
// connection, which can cost the peer a farewell it has not read yet.
bool DiscardUntilClosed(int fd);

void CloseDescriptor(int fd);

}  // namespace platform
