#include "frontend/logon.h"

#include "platform/clock.h"
#include "platform/event_wait.h"
#include "platform/telnet_socket.h"

namespace frontend {

namespace {

constexpr size_t kNameMax = 30;
constexpr int64_t kIdleMs = 120000;

void Send(platform::TelnetSocket& link, std::string_view text) {
    for (char c : text) platform::TelnetWriteByte(link, static_cast<uint8_t>(c));
}

}  // namespace

bool AskName(int socket, int node, std::string& name) {
    platform::TelnetSocket link;
    if (!platform::TelnetAttach(link, socket)) return false;
    Send(link, "\r\nparlour telnet front end, node " + std::to_string(node) + "\r\n\r\nWhat is your name? ");
    platform::EventSetCallerFd(socket);
    name.clear();
    int64_t idleUntil = platform::MonotonicMs() + kIdleMs;
    for (;;) {
        if (!platform::TelnetCarrier(link)) return false;
        if (!platform::TelnetByteWaiting(link)) {
            if (platform::MonotonicMs() > idleUntil) return false;
            platform::EventWait(500);
            continue;
        }
        idleUntil = platform::MonotonicMs() + kIdleMs;
        uint8_t c = platform::TelnetReadByte(link);
        if (c == '\r' || c == '\n') break;
        if ((c == 8 || c == 127) && !name.empty()) {
            name.pop_back();
            Send(link, "\b \b");
        } else if (c >= 32 && c < 127 && name.size() < kNameMax && !(c == ' ' && name.empty())) {
            name += static_cast<char>(c);
            Send(link, std::string(1, static_cast<char>(c)));
        }
    }
    while (!name.empty() && name.back() == ' ') name.pop_back();
    if (name.empty()) name = "Guest";
    Send(link, "\r\n");
    platform::TelnetDrain(link, 2000);
    platform::EventSetCallerFd(-1);
    return true;
}

std::string Door32Text(int handle, int node, const std::string& name) {
    const std::string lines[] = {
        "2",                         // comm type: telnet
        std::to_string(handle),      // the socket, inherited
        "115200",                    // rate
        "parlour telnet front end",  // BBS program
        std::to_string(node),        // user record
        name,                        // real name
        name,                        // alias
        "50",                        // level
        "60",                        // minutes left
        "1",                         // ANSI
        std::to_string(node),
    };
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

}  // namespace frontend
