// The lock a live node holds on its presence file, taken by a test that
// plays a node: an open-file-description lock on the whole file, held
// while the object lives (written here with fcntl, apart from the door's
// own code).
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "tests/support/door_dir.h"

namespace support {

class HeldFile {
public:
    // Locks the file at the path; Held() tells whether that worked.
    explicit HeldFile(const std::string& path);
    ~HeldFile();
    HeldFile(const HeldFile&) = delete;
    HeldFile& operator=(const HeldFile&) = delete;
    bool Held() const { return held_; }

private:
    int fd_ = -1;
    bool held_ = false;
};

// Writes a file as a node writes its presence file: under another name,
// locked, then renamed into place, so nobody sees it unheld.
std::shared_ptr<HeldFile> WriteHeld(const TempDir& dir, const std::string& name, std::string_view bytes);

// Whether anybody holds a lock on the file (false when it is missing).
bool LockedByAnyone(const std::string& path);

}  // namespace support
