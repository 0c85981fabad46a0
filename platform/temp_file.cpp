#include "platform/temp_file.h"

#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace platform {

namespace {

// Attempts at a fresh name; a collision with a random name is next to
// impossible, so several in a row mean someone is in the way.
constexpr int kNameAttempts = 8;

std::string RandomPart() {
    static constexpr char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    uint8_t bytes[12];
    size_t got = 0;
    while (got < sizeof bytes) {
        ssize_t n = ::getrandom(bytes + got, sizeof bytes - got, 0);
        if (n < 0) {
            if (errno == EINTR) continue;
            break;
        }
        got += static_cast<size_t>(n);
    }
    if (got < sizeof bytes) return {};
    std::string part;
    for (uint8_t b : bytes) part += kChars[b % (sizeof kChars - 1)];
    return part;
}

// A random part drawn once and a counter after it: as unguessable to others
// as a fresh draw per name, without a getrandom call per write. A name in
// the way (someone saw an earlier one and planted the next, or a forked
// process counts on from the same part) draws anew.
struct NameSource {
    std::string random;
    uint64_t count = 0;
};

std::string NextPart(bool fresh) {
    static NameSource source;
    if (fresh || source.random.empty()) {
        source.random = RandomPart();
        source.count = 0;
        if (source.random.empty()) return {};
    }
    return source.random + std::to_string(source.count++);
}

}  // namespace

bool WriteAll(int fd, std::string_view bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

std::string PathDir(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string PathLeaf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

int TempCreate(const std::string& dir, std::string_view leaf, std::string& tmpPath) {
    bool inTheWay = false;
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        std::string random = NextPart(inTheWay);
        if (random.empty()) return -1;
        std::string name = (dir == "/" ? std::string() : dir) + "/." + std::string(leaf) + "." + random;
        // 0666 as for any file the programs create; the umask decides the rest.
        int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0) {
            tmpPath = name;
            return fd;
        }
        if (errno != EEXIST && errno != EINTR) return -1;
        inTheWay = errno == EEXIST;
    }
    return -1;
}

bool TempReplace(const std::string& path, std::string_view bytes, int* keepFd, bool (*onCreated)(int fd)) {
    std::string tmp;
    int fd = TempCreate(PathDir(path), PathLeaf(path), tmp);
    if (fd < 0) return false;
    bool ok = (!onCreated || onCreated(fd)) && WriteAll(fd, bytes);
    if (!keepFd) {
        // Closed before it is put in place: a failed close is a failed write.
        if (::close(fd) != 0) ok = false;
        fd = -1;
    }
    if (ok && ::rename(tmp.c_str(), path.c_str()) != 0) ok = false;
    if (!ok) {
        ::unlink(tmp.c_str());
        if (fd >= 0) ::close(fd);
        return false;
    }
    if (keepFd) *keepFd = fd;
    return true;
}

}  // namespace platform
