// DOS file-name semantics on a Linux file system.
//
// Every name the programs open, create, test, delete or list goes through
// DosResolve: "\" and "/" both separate components, each component is
// matched first exactly and then without regard to case, and a component
// that does not exist yet is given its upper-case form, as DOS gives 8.3
// names on a FAT disk. A drive prefix "X:" is replaced by the directory
// named in the environment variable PARLOUR_DRIVE_X; an unmapped drive
// makes the name unresolvable.
#pragma once

#include <string>
#include <string_view>

namespace platform {

struct DosPath {
    bool ok = false;      // false: unmapped drive or empty name
    bool exists = false;  // the whole path names an existing entry
    std::string path;     // the Linux path to use
    std::string error;    // why ok is false
};

// Resolves a DOS-style name against the file system as it is now.
DosPath DosResolve(std::string_view dosName);

// The entry of the Linux directory dir named name: exactly, else in upper
// case, else the first without regard to case; false when there is none.
bool DosFindEntry(const std::string& dir, const std::string& name, std::string& found);

// The directory a drive letter is mapped to, or empty when it is not mapped.
std::string DosDriveMapping(char drive);

// True when the name begins with a drive prefix such as "E:".
bool DosHasDrive(std::string_view dosName);

// DOS wildcard match of one file name against a pattern such as "onnow*.dat"
// or "DB12.*": name and extension are matched separately, "*" matches the
// rest of its part, "?" one character; case is ignored.
bool DosWildcardMatch(std::string_view pattern, std::string_view name);

}  // namespace platform
