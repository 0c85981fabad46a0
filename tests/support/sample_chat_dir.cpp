#include "tests/support/sample_chat_dir.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

namespace support {

namespace {

// Beside the directory, not in it, so that the lock outlives a test that removes it.
constexpr const char* kLockFile = "/tmp/parlour-sample-chat-dir.lock";

}  // namespace

SampleChatDir::SampleChatDir() {
    lock_ = ::open(kLockFile, O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (lock_ >= 0)
        while (::flock(lock_, LOCK_EX) != 0 && errno == EINTR) {
        }
    std::error_code ec;
    was_there_ = std::filesystem::exists(kSampleChatDir, ec);
}

SampleChatDir::~SampleChatDir() {
    std::error_code ec;
    if (!was_there_) std::filesystem::remove_all(kSampleChatDir, ec);
    if (lock_ >= 0) ::close(lock_);
}

}  // namespace support
