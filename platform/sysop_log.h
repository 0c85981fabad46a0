// Where a message for the sysop still reaches them after the door has gone
// and the BBS has redrawn the screen: the system log, and standard error as
// a plain line.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace platform {

// One line in the system log (syslog, facility user, priority error),
// tagged "parlour" with the process id and the node: "node 3: text".
// Nothing happens when no log service listens.
void SystemLog(int node, std::string_view text);

// Test hook: the line SystemLog would log goes here instead; null for the log.
void SystemLogSetHook(void (*hook)(const std::string& line));

// The text as a line on standard error, code page 437 as UTF-8, unless
// standard error is the same file as one of the given descriptors (the
// caller's line: nothing of the sysop's may reach the caller).
void StandardErrorLine(std::string_view text, std::span<const int> callerFds);

}  // namespace platform
