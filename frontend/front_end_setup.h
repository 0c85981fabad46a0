// What both front ends (telnet and web) do before they take a caller: read
// a bounded number from an option, pick the first of the places a file may
// be, and make the directory that holds every node's drop files.
#pragma once

#include <string>
#include <vector>

namespace frontend {

// The decimal text as a number within low..high; false for anything else.
bool ReadBoundedNumber(const std::string& text, long low, long high, int& out);

// The first candidate that exists, or the first one when none does.
std::string FirstExisting(const std::vector<std::string>& candidates);

// The drop files' base directory: wanted, made when missing; or, when
// wanted is empty, a new directory only this user can enter (the drop files
// name the caller), prefix + a random number under the temporary directory.
// Empty when it cannot be made.
std::string MakeDropBase(const std::string& wanted, const std::string& prefix);

}  // namespace frontend
