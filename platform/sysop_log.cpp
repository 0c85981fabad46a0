#include "platform/sysop_log.h"

#include <errno.h>
#include <sys/stat.h>
#include <syslog.h>
#include <unistd.h>

#include "platform/cp437.h"

namespace platform {

namespace {

void (*logHook)(const std::string&) = nullptr;

bool SameFile(int a, int b) {
    struct stat sa, sb;
    if (::fstat(a, &sa) != 0 || ::fstat(b, &sb) != 0) return false;
    if (S_ISCHR(sa.st_mode) && S_ISCHR(sb.st_mode)) return sa.st_rdev == sb.st_rdev;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

}  // namespace

void SystemLog(int node, std::string_view text) {
    std::string line = "node " + std::to_string(node) + ": " + Cp437ToUtf8(text);
    if (logHook) {
        logHook(line);
        return;
    }
    static bool opened = false;
    if (!opened) {
        ::openlog("parlour", LOG_PID, LOG_USER);
        opened = true;
    }
    ::syslog(LOG_ERR, "%s", line.c_str());
}

void SystemLogSetHook(void (*hook)(const std::string& line)) { logHook = hook; }

void StandardErrorLine(std::string_view text, std::span<const int> callerFds) {
    for (int fd : callerFds)
        if (fd >= 0 && SameFile(2, fd)) return;
    std::string line = Cp437ToUtf8(text) + "\n";
    size_t done = 0;
    while (done < line.size()) {
        ssize_t n = ::write(2, line.data() + done, line.size() - done);
        if (n > 0)
            done += static_cast<size_t>(n);
        else if (n < 0 && errno == EINTR)
            continue;
        else
            return;
    }
}

}  // namespace platform
