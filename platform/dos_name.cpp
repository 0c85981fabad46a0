#include "platform/dos_name.h"

#include "platform/ascii.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cstdlib>
#include <optional>
#include <unordered_map>
#include <vector>

namespace platform {

bool DosHasDrive(std::string_view name) {
    return name.size() >= 2 && name[1] == ':' &&
           ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'));
}

std::string DosDriveMapping(char drive) {
    char upper = AsciiUpper(drive);
    std::string var = std::string("PARLOUR_DRIVE_") + upper;
    const char* value = std::getenv(var.c_str());
    return value ? std::string(value) : std::string();
}

namespace {

bool Exists(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 || ::stat(path.c_str(), &st) == 0;
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
    }
    return true;
}

// The entry of dir that matches component: exactly, else the first without regard to case.
bool FindComponent(const std::string& dir, const std::string& component, std::string& found) {
    std::string exact = dir.empty() ? component : (dir == "/" ? "/" + component : dir + "/" + component);
    if (Exists(exact)) {
        found = component;
        return true;
    }
    // Names the programs create are upper case: try that before listing the directory.
    std::string upper = AsciiUpper(component);
    if (upper != component) {
        std::string upperPath = dir.empty() ? upper : (dir == "/" ? "/" + upper : dir + "/" + upper);
        if (Exists(upperPath)) {
            found = upper;
            return true;
        }
    }
    DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
    if (!d) return false;
    bool ok = false;
    while (dirent* e = ::readdir(d)) {
        std::string_view n = e->d_name;
        if (n == "." || n == "..") continue;
        if (SameIgnoringCase(n, component)) {
            found = std::string(n);
            ok = true;
            break;
        }
    }
    ::closedir(d);
    return ok;
}

// Directories resolved before, by the DOS form of their components.
std::unordered_map<std::string, std::string>& DirectoryCache() {
    static std::unordered_map<std::string, std::string> cache;
    return cache;
}

constexpr size_t kDirectoryCacheMax = 64;

bool IsDirectory(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The directory resolved for the key; with check, only when it still is one.
std::optional<std::string> KnownDirectory(const std::string& key, bool check) {
    auto& cache = DirectoryCache();
    auto it = cache.find(key);
    if (it == cache.end()) return std::nullopt;
    if (!check || IsDirectory(it->second)) return it->second;
    cache.erase(it);
    return std::nullopt;
}

void ForgetDirectory(const std::string& key) { DirectoryCache().erase(key); }

void RememberDirectory(const std::string& key, const std::string& path) {
    auto& cache = DirectoryCache();
    if (cache.size() >= kDirectoryCacheMax) cache.clear();
    cache[key] = path;
}

}  // namespace

bool DosFindEntry(const std::string& dir, const std::string& name, std::string& found) {
    return FindComponent(dir, name, found);
}

DosPath DosResolve(std::string_view dosName) {
    DosPath result;
    std::string name(dosName);
    std::string base;  // directory the relative components start from
    if (DosHasDrive(name)) {
        std::string mapped = DosDriveMapping(name[0]);
        if (mapped.empty()) {
            result.error = std::string("drive ") + static_cast<char>(AsciiUpper(name.substr(0, 1))[0]) +
                           ": is not mapped to a directory (set PARLOUR_DRIVE_" +
                           AsciiUpper(name.substr(0, 1)) + ")";
            return result;
        }
        base = mapped;
        name = name.substr(2);
        while (!base.empty() && base.size() > 1 && base.back() == '/') base.pop_back();
    }
    if (name.empty() && base.empty()) {
        result.error = "empty file name";
        return result;
    }
    bool absolute = !name.empty() && (name[0] == '/' || name[0] == '\\');
    std::vector<std::string> parts;
    std::string part;
    for (char c : name) {
        if (c == '/' || c == '\\') {
            if (!part.empty()) parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    if (!part.empty()) parts.push_back(part);

    std::string path;
    if (!base.empty()) {
        path = base;
    } else if (absolute) {
        path = "/";
    }
    // The directory a name lies in is resolved once and kept while it
    // stands: the chat directory is written as "/DEV/SHM/..." and every
    // room file operation would otherwise list "/", "/dev" and "/dev/shm".
    std::string parentKey, wholeKey;
    size_t first = 0;
    if (!parts.empty() && (absolute || !base.empty())) {
        // A directory named itself (the chat directory) is kept the same way.
        wholeKey = base + (absolute ? "/" : "");
        for (const std::string& component : parts) wholeKey += component + "/";
        if (std::optional<std::string> known = KnownDirectory(wholeKey, true)) {
            result.ok = result.exists = true;
            result.path = *known;
            return result;
        }
    }
    if (parts.size() > 1 && (absolute || !base.empty())) {
        parentKey = base + (absolute ? "/" : "");
        for (size_t i = 0; i + 1 < parts.size(); ++i) parentKey += parts[i] + "/";
        // Not looked at here: a file found in it proves it is still there,
        // and a file not found has it looked at below.
        if (std::optional<std::string> known = KnownDirectory(parentKey, false)) {
            path = *known;
            first = parts.size() - 1;
        }
    }
    const std::string parentPath = path;
    bool allExist = true;
    bool lastFound = false;  // the last component was found in its directory just now
    for (size_t index = first; index < parts.size(); ++index) {
        const std::string& component = parts[index];
        if (index + 1 == parts.size() && index > first && allExist && !parentKey.empty())
            RememberDirectory(parentKey, path);
        std::string use = component;
        if (component == "." || component == "..") {
            use = component;
        } else if (allExist) {
            std::string found;
            if (FindComponent(path, component, found)) {
                use = found;
                lastFound = index + 1 == parts.size();
            } else {
                allExist = false;
                use = AsciiUpper(component);
            }
        } else {
            use = AsciiUpper(component);
        }
        if (path.empty())
            path = use;
        else if (path == "/")
            path += use;
        else
            path += "/" + use;
    }
    if (first > 0 && !allExist && !IsDirectory(parentPath)) {
        // The kept directory is gone (removed, or made anew): resolve afresh.
        ForgetDirectory(parentKey);
        return DosResolve(dosName);
    }
    if (path.empty()) path = ".";
    result.ok = true;
    result.path = path;
    result.exists = allExist && (lastFound || Exists(path));
    if (result.exists && !wholeKey.empty()) {
        struct stat st;
        if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) RememberDirectory(wholeKey, path);
    }
    return result;
}

namespace {

bool MatchPart(std::string_view pattern, std::string_view text) {
    size_t i = 0;
    for (; i < pattern.size(); ++i) {
        char p = pattern[i];
        if (p == '*') return true;
        if (i >= text.size()) return false;
        if (p == '?') continue;
        if (!SameIgnoringCase(pattern.substr(i, 1), text.substr(i, 1))) return false;
    }
    return i == text.size();
}

void SplitExt(std::string_view name, std::string_view& stem, std::string_view& ext, bool& hasDot) {
    size_t dot = name.rfind('.');
    hasDot = dot != std::string_view::npos;
    stem = hasDot ? name.substr(0, dot) : name;
    ext = hasDot ? name.substr(dot + 1) : std::string_view();
}

}  // namespace

bool DosWildcardMatch(std::string_view pattern, std::string_view name) {
    if (pattern == "*" || pattern == "*.*") return true;
    std::string_view ps, pe, ns, ne;
    bool pdot, ndot;
    SplitExt(pattern, ps, pe, pdot);
    SplitExt(name, ns, ne, ndot);
    if (!MatchPart(ps, ns)) return false;
    if (!pdot) return !ndot;
    return MatchPart(pe, ne);
}

}  // namespace platform
