// The caller's full name as the drop files write it, cut into the first
// and last names the door keeps.
#pragma once

#include <string>
#include <string_view>

namespace door {

// The first word, and the rest without blanks; both upper case and cut to 30.
void NameSplit(std::string_view fullName, std::string& first, std::string& last);

}  // namespace door
