// A connected pair of local stream sockets: the web front end hands one end
// to a door as its telnet connection and keeps the other.
#pragma once

#include <cstddef>

namespace platform {

// mine is non-blocking, theirs blocking; both close-on-exec (a program
// started with one handed over gets it without the flag). False when the
// system refuses.
bool OpenSocketPair(int& mine, int& theirs);

// What a non-blocking read or write moved: the byte count, 0 when it would
// have to wait, -1 at the end of the connection or on an error.
long ReadSome(int fd, char* bytes, size_t size);
long WriteSome(int fd, const char* bytes, size_t size);

}  // namespace platform
