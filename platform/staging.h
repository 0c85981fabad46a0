// A directory of the program's own inside a directory that other programs
// and users write as well (the chat directory), where a copy of a file is
// staged for an outside program. The directory is created new, open to
// this user only. An entry of that name that is already there is never
// used as it is: a leftover of this user's own (a real directory holding
// no directories) is emptied and removed first, anything else makes the
// creation fail. Everything inside is reached through the directory's own
// descriptor, so no link planted on the way is ever followed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

struct StagingDir {
    int fd = -1;       // the directory, held open while it exists
    std::string path;  // its Linux path
    uint64_t dev = 0, ino = 0;
    std::string copy;  // the name of the copy inside it, once made
};

// Creates the directory (a DOS name; a new last component is upper case).
std::optional<StagingDir> StagingCreate(std::string_view dosName);

// Creates a directory of this user's alone outside every shared directory,
// so that no other user can move it away or plant a link in it while an
// outside program reads the copy: a new one (prefix + random letters)
// under $XDG_RUNTIME_DIR when that is a directory of this user's that
// nobody else may write, else under $TMPDIR or /tmp.
std::optional<StagingDir> StagingCreatePrivate(std::string_view prefix);

// Copies the source file (a DOS name) into the directory under the name
// leaf, exactly as given, in blocks of blockSize bytes, and gives the copy the source's
// modification time. The copy is created exclusively and never through a
// link. False when the source cannot be read or the copy not written
// whole; no copy is left then.
bool StagingCopyIn(StagingDir& dir, std::string_view sourceDosName, std::string_view leaf, size_t blockSize);

// The copy's full Linux path ("" before StagingCopyIn succeeded).
std::string StagingCopyPath(const StagingDir& dir);

// Removes the copy and the directory; safe to call again.
void StagingRemove(StagingDir& dir);

}  // namespace platform
