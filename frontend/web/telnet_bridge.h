// The web front end's side of the door's telnet connection: the door speaks
// telnet on its socket (as to any telnet caller), the browser only sends
// and takes bytes. The bridge agrees to the door's options, takes the
// commands out of what the door sends and escapes what the browser types.
#pragma once

#include <cstddef>
#include <string>

struct telnet_t;

namespace web {

struct TelnetBridge {
    telnet_t* tracker = nullptr;
    std::string toBrowser;  // the door's output, commands taken out
    std::string toDoor;     // the browser's keys and the bridge's answers, escaped
};

void BridgeOpen(TelnetBridge& bridge);
void BridgeClose(TelnetBridge& bridge);

// Bytes read from the door's socket.
void BridgeFromDoor(TelnetBridge& bridge, const char* bytes, size_t size);

// Keys from the browser.
void BridgeFromBrowser(TelnetBridge& bridge, const char* bytes, size_t size);

}  // namespace web
