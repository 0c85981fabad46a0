// Another local user attacking the shared chat directory: files, links,
// FIFOs and directories planted by the unprivileged user "nobody", as any
// user on the machine can in a world-writable directory such as /dev/shm.
#pragma once

#include <string>
#include <vector>

namespace support {

struct Plant {
    enum Kind { kSymlink, kFifo, kDirectory, kFile, kRename };
    Kind kind;
    std::string path;   // what is made (for kRename: the new name)
    std::string other;  // the link's target, the file's content, or the old name
};

// Makes everything in a child process that runs as nobody (only system
// calls there, so a forked test process cannot hang in it). True when all
// of it was made.
bool PlantAsNobody(const std::vector<Plant>& plants);

// Opens the directory to everyone with the sticky bit, as /dev/shm is (1777).
void ShareLikeDevShm(const std::string& dir);

}  // namespace support
