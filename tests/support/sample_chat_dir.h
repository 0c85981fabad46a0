// The shipped sample's chat directory, /dev/shm/parlour/ (its EXTRA line):
// tests that run the sample as shipped share it, so each holds this lock
// for its whole run, and what the test made there goes with it.
#pragma once

#include <string>

namespace support {

inline constexpr const char* kSampleChatDir = "/dev/shm/parlour";

class SampleChatDir {
public:
    // Waits for the lock (other tests on the sample), then notes whether the
    // directory is already there.
    SampleChatDir();
    // Removes the directory when it was not there before; one that was
    // there (a trial of the sysop's) is left as it is.
    ~SampleChatDir();
    SampleChatDir(const SampleChatDir&) = delete;
    SampleChatDir& operator=(const SampleChatDir&) = delete;

    bool Locked() const { return lock_ >= 0; }
    bool WasThere() const { return was_there_; }

private:
    int lock_ = -1;
    bool was_there_ = false;
};

}  // namespace support
