#include "platform/dos_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

#include "platform/dir_list.h"
#include "platform/dos_name.h"
#include "platform/fd_read.h"
#include "platform/temp_file.h"

namespace platform {

namespace {

bool IsRegular(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

bool DosFileReadable(std::string_view name) {
    DosPath p = DosResolve(name);
    if (!p.ok || !p.exists || !IsRegular(p.path)) return false;
    int fd = ::open(p.path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

std::optional<std::string> DosReadFile(std::string_view name, size_t maxBytes) {
    DosPath p = DosResolve(name);
    if (!p.ok || !p.exists) return std::nullopt;
    // Never blocks in open (a FIFO under the name) and never takes a terminal.
    int fd = ::open(p.path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return std::nullopt;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    return ReadAndClose(fd, maxBytes);
}

bool DosWriteFile(std::string_view name, std::string_view bytes) {
    DosPath p = DosResolve(name);
    if (!p.ok) return false;
    // A directory under the name can never be replaced: fail before
    // anything is created, so the attempt disturbs nobody watching.
    struct stat st;
    if (::lstat(p.path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return false;
    return TempReplace(p.path, bytes);
}

bool DosDeleteFile(std::string_view name) {
    DosPath p = DosResolve(name);
    if (!p.ok || !p.exists) return false;
    return ::unlink(p.path.c_str()) == 0;
}

std::vector<std::string> DosFindFiles(std::string_view pattern) {
    std::string pat(pattern);
    size_t sep = pat.find_last_of("/\\");
    std::string dirName, leaf;
    if (sep == std::string::npos) {
        if (DosHasDrive(pat)) {
            dirName = pat.substr(0, 2);
            leaf = pat.substr(2);
        } else {
            leaf = pat;
        }
    } else {
        dirName = pat.substr(0, sep + 1);
        leaf = pat.substr(sep + 1);
    }
    std::string dirPath = ".";
    if (!dirName.empty()) {
        DosPath d = DosResolve(dirName);
        if (!d.ok || !d.exists) return {};
        dirPath = d.path;
    }
    return ListRegularFiles(dirPath, leaf, true);
}

bool DosDirExists(std::string_view name) {
    DosPath p = DosResolve(name);
    if (!p.ok || !p.exists) return false;
    struct stat st;
    return ::stat(p.path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool DosMakeDir(std::string_view name) {
    DosPath p = DosResolve(name);
    if (!p.ok) return false;
    if (p.exists) return DosDirExists(name);
    return ::mkdir(p.path.c_str(), 0777) == 0 || DosDirExists(name);
}

bool DosDirWritable(std::string_view name) {
    DosPath p = DosResolve(name);
    if (!p.ok || !p.exists) return false;
    std::string probe;
    int fd = TempCreate(p.path, "PARLOUR-PROBE", probe);
    if (fd < 0) return false;
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}

std::optional<DosFileTime> DosFileStamp(std::string_view name) {
    DosPath p = DosResolve(name);
    if (!p.ok || !p.exists) return std::nullopt;
    struct stat st;
    if (::stat(p.path.c_str(), &st) != 0) return std::nullopt;
    struct tm t;
    time_t mtime = st.st_mtime;
    if (!::localtime_r(&mtime, &t)) return std::nullopt;
    return DosFileTime{t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec};
}

}  // namespace platform
