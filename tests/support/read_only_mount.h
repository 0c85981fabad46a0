// A directory made read-only for a while by a read-only bind mount over
// itself: what root sees of a directory it cannot write (root writes any
// directory whatever its mode). Taken down again when it goes.
#pragma once

#include <string>

namespace support {

class ReadOnlyMount {
public:
    explicit ReadOnlyMount(std::string path) : path_(std::move(path)) {}
    ReadOnlyMount(const ReadOnlyMount&) = delete;
    ReadOnlyMount& operator=(const ReadOnlyMount&) = delete;
    ~ReadOnlyMount() { Unmount(); }

    // False when bind mounts cannot be made here (no privilege, a container).
    bool Mount();
    // A process may have a file open through the mount at that moment: tried
    // again a little later, and at last taken down lazily.
    bool Unmount();

private:
    std::string path_;
    bool mounted_ = false;
};

}  // namespace support
