// TCP on the loopback interface, as a telnet caller reaches a BBS.
#pragma once

namespace support {

// A connected pair of TCP sockets on 127.0.0.1 (close-on-exec); false when
// the system refuses.
bool LoopbackPair(int& ours, int& theirs);

// A socket connected to 127.0.0.1:port, or -1.
int ConnectLoopback(int port);

}  // namespace support
