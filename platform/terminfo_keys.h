// The key sequences a terminal type sends, read from its terminfo entry
// (ncurses' terminfo database) for the key decoder: function keys F1-F12,
// the cursor keys, Home, End, PgUp, PgDn, Ins and Del.
#pragma once

#include <string>
#include <vector>

#include "platform/key_decoder.h"

namespace platform {

// The sequences of the terminal type `term` (the TERM in use) that start
// with ESC; none when there is no such entry, so the decoder's built-in
// table alone applies.
std::vector<TerminalKey> TerminfoKeys(const char* term);

}  // namespace platform
