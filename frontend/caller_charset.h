// Whether a telnet caller's terminal wants UTF-8 or code page 437, from
// what its client said when the logon asked (telnet_client_facts.h). The
// door then gets /U for a UTF-8 terminal.
#pragma once

#include <string>

#include "platform/telnet_client_facts.h"

namespace frontend {

enum class ClientCharset { kUnknown, kUtf8, kCp437 };

// What the client's answers tell, the most explicit first: the character
// set it accepted; the UTF-8 bit of an MTTS terminal type ("MTTS 141");
// the locale (LC_ALL, else LC_CTYPE, else LANG) naming UTF-8; a terminal
// type naming UTF-8. Anything else tells nothing.
ClientCharset CharsetFromClient(const platform::TelnetClientFacts& facts);

// The client's word where it gives one, else the sysop's setting.
bool Utf8ForCaller(const platform::TelnetClientFacts& facts, bool utf8Setting);

// A line for the front end's console: what the client said of its character set.
std::string DescribeClient(const platform::TelnetClientFacts& facts);

}  // namespace frontend
