// System calls counted from outside, by perf's system-call tracepoint
// where it works (it hardly slows the processes down), else by strace
// attached to them for the length of some traffic.
#pragma once

#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace bench {

// The counting tool that works here ("perf", "strace"), or empty for none.
std::string SyscallCounter();

// The system calls the processes made (threads included) while body ran;
// nothing when the counter could not attach or count.
std::optional<long long> CountSyscalls(const std::vector<pid_t>& pids, const std::function<void()>& body);

}  // namespace bench
