#include "frontend/web/telnet_bridge.h"

#include <libtelnet.h>

namespace web {

namespace {

// The door asks to send binary, to echo, and to drop go-aheads; it wants
// binary from the caller too. A browser terminal is all of that already.
const telnet_telopt_t kOptions[] = {
    {TELNET_TELOPT_BINARY, TELNET_WILL, TELNET_DO},
    {TELNET_TELOPT_ECHO, TELNET_WONT, TELNET_DO},
    {TELNET_TELOPT_SGA, TELNET_WILL, TELNET_DO},
    {-1, 0, 0},
};

void OnEvent(telnet_t*, telnet_event_t* ev, void* user) {
    auto* bridge = static_cast<TelnetBridge*>(user);
    switch (ev->type) {
    case TELNET_EV_DATA: bridge->toBrowser.append(ev->data.buffer, ev->data.size); break;
    case TELNET_EV_SEND: bridge->toDoor.append(ev->data.buffer, ev->data.size); break;
    default:
        // Negotiations are answered by libtelnet from the table; nothing else
        // the door sends concerns the browser.
        break;
    }
}

}  // namespace

void BridgeOpen(TelnetBridge& bridge) {
    BridgeClose(bridge);
    bridge.tracker = telnet_init(kOptions, OnEvent, 0, &bridge);
}

void BridgeClose(TelnetBridge& bridge) {
    if (bridge.tracker) telnet_free(bridge.tracker);
    bridge.tracker = nullptr;
}

void BridgeFromDoor(TelnetBridge& bridge, const char* bytes, size_t size) {
    if (bridge.tracker) telnet_recv(bridge.tracker, bytes, size);
}

void BridgeFromBrowser(TelnetBridge& bridge, const char* bytes, size_t size) {
    if (bridge.tracker) telnet_send(bridge.tracker, bytes, size);
}

}  // namespace web
