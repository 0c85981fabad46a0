// The time-slice wait keeps watching the chat directory after it has been
// removed and made anew (a cleanup script, a RAM disk set up again).
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <thread>

#include "platform/clock.h"
#include "platform/dos_file.h"
#include "platform/event_wait.h"

namespace {

TEST(EventRewatch, ADirectoryMadeAnewIsWatchedAgain) {
    char pattern[] = "/dev/shm/parlour-rewatch-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::string dir = pattern;
    platform::EventSetCallerFd(-1);
    platform::EventWatchDirectory(dir);
    std::filesystem::remove_all(dir);
    ASSERT_EQ(::mkdir(dir.c_str(), 0777), 0);
    // Short waits for a while: the lost watch is noticed and tried again.
    for (int64_t start = platform::MonotonicMs(); platform::MonotonicMs() - start < 2500;)
        platform::EventWait(50);

    std::thread writer([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        platform::DosWriteFile(dir + "/FNODC1.2", "x");
    });
    int64_t start = platform::MonotonicMs();
    platform::EventWait(60000);
    int64_t waited = platform::MonotonicMs() - start;
    writer.join();
    EXPECT_LT(waited, 30000) << "the wait did not see the change";
    platform::EventWatchDirectory("");
    std::filesystem::remove_all(dir);
}

}  // namespace
