// Listing a directory for a wildcard search: shared by the plain file
// search and the room-file listing, which differ only in whether a
// symbolic link to a regular file counts.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The names in dirPath that match the DOS wildcard and are regular files,
// in directory order and upper case; names starting with "." never count.
// A link counts, as the file it leads to, only when followLinks.
std::vector<std::string> ListRegularFiles(const std::string& dirPath, std::string_view pattern, bool followLinks);

}  // namespace platform
