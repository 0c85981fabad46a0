#include "frontend/logon.h"

#include "platform/clock.h"
#include "platform/event_wait.h"
#include "platform/telnet_socket.h"

namespace frontend {

namespace {

constexpr size_t kNameMax = 30;
constexpr int64_t kAnswersMs =
    1500;  // a client answers at once; one that agreed and then says nothing is not waited for long
constexpr int kDrainMs = 2000;

void Send(platform::TelnetSocket& link, std::string_view text) { platform::TelnetWriteBytes(link, text); }

// Reads what arrives until the client has answered what it agreed to tell.
void WaitForAnswers(platform::TelnetSocket& link) {
    const int64_t until = platform::MonotonicMs() + kAnswersMs;
    while (platform::TelnetClientReport(link).waiting > 0 && platform::MonotonicMs() < until) {
        if (!platform::TelnetCarrier(link)) return;
        while (platform::TelnetByteWaiting(link)) platform::TelnetReadByte(link);
        platform::EventWait(50);
    }
}

}  // namespace

LogonEnd AskName(int socket, int node, int64_t limitMs, Logon& logon) {
    platform::TelnetSocket link;
    if (!platform::TelnetAttach(link, socket)) return LogonEnd::kHungUp;
    platform::TelnetAskClient(link);
    Send(link, "\r\nparlour telnet front end, node " + std::to_string(node) + "\r\n\r\nWhat is your name? ");
    platform::EventSetCallerFd(socket);
    std::string& name = logon.name;
    name.clear();
    const int64_t until = platform::MonotonicMs() + limitMs;
    for (;;) {
        if (!platform::TelnetCarrier(link)) return LogonEnd::kHungUp;
        if (platform::MonotonicMs() > until) {
            Send(link, "\r\n\r\nNo name in time: goodbye.\r\n");
            platform::TelnetDrain(link, kDrainMs);
            return LogonEnd::kTimeUp;
        }
        if (!platform::TelnetByteWaiting(link)) {
            platform::EventWait(500);
            continue;
        }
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
    WaitForAnswers(link);
    logon.client = platform::TelnetClientReport(link);
    platform::TelnetDrain(link, kDrainMs);
    platform::EventSetCallerFd(-1);
    return LogonEnd::kDone;
}

void TellCaller(int socket, std::string_view text) {
    platform::TelnetSocket link;
    if (!platform::TelnetAttach(link, socket)) return;
    Send(link, text);
    platform::TelnetDrain(link, kDrainMs);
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
