#include "platform/telnet_client_facts.h"

#include <libtelnet.h>

#include <algorithm>
#include <string>

namespace platform {

namespace {

constexpr unsigned char kCharset = 42;  // RFC 2066
constexpr char kCharsetRequest = 1;
constexpr unsigned char kCharsetAccepted = 2, kCharsetRejected = 3;
constexpr size_t kMostTypes = 4;      // a cycling client gives its name, its terminal, its MTTS bits
constexpr size_t kMostVariables = 8;  // more than are asked for
constexpr size_t kLongestText = 64;   // every answer is the client's own text: bounded

const char* const kLocaleVariables[] = {"LC_ALL", "LC_CTYPE", "LANG"};

// The client's text as far as it is printable ASCII: it goes to a console.
std::string Bounded(const char* text, size_t size) {
    std::string s;
    for (size_t i = 0; i < size && s.size() < kLongestText; ++i) {
        char c = text[i];
        s += (c >= ' ' && c <= '~') ? c : '?';
    }
    return s;
}

std::string Bounded(const char* text) {
    return text ? Bounded(text, std::char_traits<char>::length(text)) : "";
}

// Each locale variable as a well-known and as a user variable: clients differ.
// Built by hand: libtelnet's own builder leaves out the SEND byte.
void AskEnvironment(telnet_t* tracker) {
    std::string request(1, static_cast<char>(TELNET_ENVIRON_SEND));
    for (const char* name : kLocaleVariables) {
        request += static_cast<char>(TELNET_ENVIRON_VAR) + std::string(name);
        request += static_cast<char>(TELNET_ENVIRON_USERVAR) + std::string(name);
    }
    telnet_subnegotiation(tracker, TELNET_TELOPT_NEW_ENVIRON, request.data(), request.size());
}

void AskCharset(telnet_t* tracker) {
    const std::string request = kCharsetRequest + std::string(";UTF-8;IBM437");
    telnet_subnegotiation(tracker, kCharset, request.data(), request.size());
}

void NoteCharsetAnswer(const telnet_event_t& ev, TelnetClientFacts& facts) {
    if (ev.sub.size == 0) return;
    const auto kind = static_cast<unsigned char>(ev.sub.buffer[0]);
    if (kind != kCharsetAccepted && kind != kCharsetRejected) return;
    if (kind == kCharsetAccepted) {
        facts.charset = Bounded(ev.sub.buffer + 1, ev.sub.size - 1);
    }
    if (facts.waiting > 0) --facts.waiting;
}

void NoteTerminalType(telnet_t* tracker, const telnet_event_t& ev, TelnetClientFacts& facts) {
    if (ev.ttype.cmd != TELNET_TTYPE_IS) return;
    std::string name = Bounded(ev.ttype.name);
    bool repeated =
        std::find(facts.terminalTypes.begin(), facts.terminalTypes.end(), name) != facts.terminalTypes.end();
    if (!repeated) facts.terminalTypes.push_back(name);
    if (!repeated && facts.terminalTypes.size() < kMostTypes) {
        telnet_ttype_send(tracker);
        return;
    }
    if (facts.waiting > 0) --facts.waiting;
}

void NoteEnvironment(const telnet_event_t& ev, TelnetClientFacts& facts) {
    if (ev.environ.cmd == TELNET_ENVIRON_SEND) return;
    for (size_t i = 0; i < ev.environ.size; ++i) {
        const telnet_environ_t& v = ev.environ.values[i];
        std::string value = Bounded(v.value);
        if (value.empty() || facts.environment.size() >= kMostVariables) continue;
        facts.environment.emplace_back(Bounded(v.var), value);
    }
    // INFO is a later change of a variable, not the answer itself.
    if (ev.environ.cmd == TELNET_ENVIRON_IS && facts.waiting > 0) --facts.waiting;
}

}  // namespace

void AskClientFacts(telnet_t* tracker) {
    telnet_negotiate(tracker, TELNET_DO, TELNET_TELOPT_TTYPE);
    telnet_negotiate(tracker, TELNET_DO, TELNET_TELOPT_NEW_ENVIRON);
    telnet_negotiate(tracker, TELNET_WILL, kCharset);
}

void NoteClientFacts(telnet_t* tracker, const telnet_event_t& ev, TelnetClientFacts& facts) {
    switch (ev.type) {
    case TELNET_EV_WILL:
        if (ev.neg.telopt == TELNET_TELOPT_TTYPE) {
            ++facts.waiting;
            telnet_ttype_send(tracker);
        } else if (ev.neg.telopt == TELNET_TELOPT_NEW_ENVIRON) {
            ++facts.waiting;
            AskEnvironment(tracker);
        }
        break;
    case TELNET_EV_DO:
        if (ev.neg.telopt == kCharset) {
            ++facts.waiting;
            AskCharset(tracker);
        }
        break;
    case TELNET_EV_TTYPE: NoteTerminalType(tracker, ev, facts); break;
    case TELNET_EV_ENVIRON: NoteEnvironment(ev, facts); break;
    case TELNET_EV_SUBNEGOTIATION:
        if (ev.sub.telopt == kCharset) NoteCharsetAnswer(ev, facts);
        break;
    default: break;
    }
}

}  // namespace platform
