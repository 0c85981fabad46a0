// A caller's telnet connection on a socket the BBS handed over (an inherited
// descriptor): libtelnet does the protocol. The door's side negotiates
// binary, echo and suppress-go-ahead; every 0xFF sent goes out doubled;
// telnet commands are taken out of what arrives, a CR NUL or CR LF arrives
// as one CR, and the peer closing the socket is the carrier dropping.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/caller_line.h"
#include "platform/telnet_client_facts.h"

namespace platform {

struct TelnetState;  // the libtelnet tracker and the negotiated options

struct TelnetSocket {
    int fd = -1;         // not ours: the BBS owns it, so it is never closed here
    bool ended = false;  // the peer closed, or the socket failed
    std::string rx;      // data bytes received, not yet taken
    size_t rxPos = 0;
    std::string tx;  // bytes for the socket (already escaped), not yet sent
    // Since when tx has waited with nothing taken (-1: nothing waits). A
    // peer that takes nothing for PeerStallLimitMs has hung up.
    int64_t stalledSinceMs = -1;
    // tx holds kPeerOutputBound or more: the peer's input is left unread
    // (its requests would only add answers) until it takes some.
    bool held = false;
    std::shared_ptr<TelnetState> state;
};

// Whether fd is a connected stream socket, which a telnet caller's handle must be.
bool TelnetHandleUsable(int fd);

// Takes a connected stream socket and sends the door's option requests;
// false (and nothing sent) when fd is not one.
bool TelnetAttach(TelnetSocket& t, int fd);

// Sends data bytes in as few writes as the socket takes them, waiting while
// it cannot take them. False once the peer has closed or has taken nothing
// for PeerStallLimitMs.
bool TelnetWriteBytes(TelnetSocket& t, std::string_view bytes);

bool TelnetByteWaiting(TelnetSocket& t);
uint8_t TelnetReadByte(TelnetSocket& t);  // 0 when nothing is waiting

// The peer is still there (bytes it sent before closing are still delivered first).
bool TelnetCarrier(TelnetSocket& t);

// Waits until everything is sent and taken by the network, at most timeoutMs.
void TelnetDrain(TelnetSocket& t, int timeoutMs);
// Asks the peer, a telnet client, about its terminal (see telnet_client_facts.h);
// the answers are read with the data that follows.
void TelnetAskClient(TelnetSocket& t);
// What the client has told so far.
TelnetClientFacts TelnetClientReport(const TelnetSocket& t);

void TelnetPurgeOutput(TelnetSocket& t);
void TelnetPurgeInput(TelnetSocket& t);

// Lets the socket go without closing it; the negotiated state is kept, so
// attaching again later (after an outside program) needs no new negotiation.
void TelnetRelease(TelnetSocket& t);

// The socket as a caller line: it has no line speed, and release is TelnetRelease.
CallerLine TelnetLine(std::shared_ptr<TelnetSocket> t);

}  // namespace platform
