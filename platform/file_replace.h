// Replacing a file the sysop keeps, such as the control file, that may be a
// symbolic link to a file shared by several door directories: the new
// content goes to the link's target (never over the link), atomically, and
// the target keeps its owner and permissions. A failure says why.
#pragma once

#include <string>
#include <string_view>

namespace platform {

struct FileReplaced {
    bool ok = false;
    std::string path;    // the Linux path written, or the one that failed
    std::string reason;  // the system's reason when it failed
};

// Writes the bytes under a temporary name beside the final target of the
// DOS name (links followed), with the target's mode and owner when it
// exists, and renames it over the target. Nothing is changed when it fails.
FileReplaced ReplaceFileKeeping(std::string_view name, std::string_view bytes);

}  // namespace platform
