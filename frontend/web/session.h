// One browser tab in the web front end: its WebSocket, the door it runs on
// a node, and what waits to go either way. The session lives while either
// side is open; the node is freed when the door process ends.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>

#include "frontend/web/telnet_bridge.h"

struct lws;

namespace web {

// Bounds that keep one tab from growing the server: what waits for a slow
// browser, and what waits for a door that does not read.
constexpr size_t kMostPendingToBrowser = 256 * 1024;
constexpr size_t kMostPendingToDoor = 64 * 1024;
// One message from the page: a name, or keys (a paste arrives in pieces).
constexpr size_t kLargestMessage = 4096;

struct Session {
    lws* socket = nullptr;  // the browser's WebSocket; null once closed
    lws* door = nullptr;    // the door's end of its socket pair; null once closed
    int node = 0;           // 0 until the door starts
    pid_t pid = -1;
    bool named = false;
    bool closing = false;        // the WebSocket is to be closed
    std::string closeText;       // said to the tab before it is closed
    std::string message;         // the message being received, in its fragments
    int64_t openedMs = 0;        // when the WebSocket opened
    int64_t stalledSinceMs = 0;  // when output to the browser reached its bound; 0 while it flows
    TelnetBridge bridge;
};

}  // namespace web
