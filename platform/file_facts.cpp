#include "platform/file_facts.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>

#include "platform/dos_name.h"

namespace platform {

std::optional<DosFileFacts> DosFileFactsOf(std::string_view name) {
    DosPath p = DosResolve(name);
    if (!p.ok || !p.exists) return std::nullopt;
    // Opened as the door opens the file it is about to send: size and date
    // come from the same file, not from a name that may change meanwhile.
    int fd = ::open(p.path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return std::nullopt;
    struct stat st;
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    ::close(fd);
    if (!ok) return std::nullopt;
    struct tm t;
    time_t mtime = st.st_mtime;
    if (!::localtime_r(&mtime, &t)) return std::nullopt;
    DosFileFacts facts;
    facts.size = static_cast<uint64_t>(st.st_size);
    facts.time = DosFileTime{t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec};
    return facts;
}

}  // namespace platform
