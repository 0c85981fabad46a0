// Asking the caller's RIPscrip terminal whether it holds a file: the door's
// own copy is stamped with its size and date, and the terminal is asked
// with RIP_FILE_QUERY mode 03, which answers "0" (no such file) or
// "1." size "." MM/DD/YY "." time. A "0" is taken at once; any other
// answer only when the terminal gives it twice in a row.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace door {

// The door's copy of a file: LocalSize bytes, dated LocalDate (MM/DD/YY).
struct LocalStamp {
    uint32_t LocalSize = 0;
    std::string LocalDate;
};

// The stamp of a file in the door's directory; nothing when it cannot be
// opened (a failed open is tried once more at once).
std::optional<LocalStamp> StampLocalFile(std::string_view name);

// The date as the terminal writes it: month, day and the year's last two
// digits, each two digits, with "/" between.
std::string StampDate(int year, int month, int day);

// The question line for a file.
std::string FileQueryLine(std::string_view name);

// Whether an answer that begins with "1" names this copy: the 8 characters
// that start two places before its first "/" are the date, and the number
// between its first and second "." is the size.
bool AnswerMatches(std::string_view answer, const LocalStamp& stamp);

// The exchange with the terminal, in the colour the caller has set (the
// answer is echoed in it). An icon question sends "!|!" again before the
// second question of a round. True when the terminal holds this copy.
// The answer is waited for without a time limit: a hang-up or the end of
// the caller's time ends the run through the key wait.
bool AskTerminalForFile(std::string_view name, const LocalStamp& stamp, bool iconQuestion);

}  // namespace door
