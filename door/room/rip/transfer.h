// Sending a file to the caller's terminal with the sysop's transfer batch
// file: a copy is staged in this node's transfer directory in the chat
// directory, the batch file "upload" + node + ".bat" is run through the
// command processor with the copy's full name as its argument, and the
// copy and the directory go again, on every way out.
#pragma once

#include <string_view>

namespace door {

// Sends a file of the door's directory. The terminal has been told to
// receive; whether the batch file succeeds is not known to the door.
void TransferFile(std::string_view name);

}  // namespace door
