// What a telnet client says about itself when the other side asks: its
// terminal types (TERMINAL-TYPE, asked again until the answer repeats, so
// a client that cycles through its names gives them all), its locale
// variables (NEW-ENVIRON) and the character set it accepts (CHARSET). The
// telnet front end's logon asks, to tell a UTF-8 terminal from a CP437 one.
#pragma once

#include <string>
#include <utility>
#include <vector>

struct telnet_t;
union telnet_event_t;

namespace platform {

struct TelnetClientFacts {
    std::vector<std::string> terminalTypes;                        // in the order the client gave them
    std::vector<std::pair<std::string, std::string>> environment;  // variables it gave a value for
    std::string charset;                                           // what it accepted, or ""
    int waiting = 0;  // answers the client agreed to give and has not given yet
};

// Asks the client for all three (DO TERMINAL-TYPE, DO NEW-ENVIRON, WILL CHARSET).
void AskClientFacts(telnet_t* tracker);
// Notes what one event from the tracker tells, and asks the next question
// where the answer leads to one.
void NoteClientFacts(telnet_t* tracker, const telnet_event_t& ev, TelnetClientFacts& facts);

}  // namespace platform
