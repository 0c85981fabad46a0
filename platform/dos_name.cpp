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

namespace {

// A DOS name taken apart: the directory its components start from and the
// components themselves.
struct DosName {
    std::string base;       // a mapped drive's directory, or empty
    bool absolute = false;  // the name began with a separator
    std::vector<std::string> parts;

    // Whether its directories can be kept: only a name that does not
    // depend on the working directory.
    bool Keyed() const { return absolute || !base.empty(); }
};

// The drive prefix replaced by the directory it is mapped to; false, with
// the reason, when the drive is not mapped.
bool MapDrive(std::string& name, std::string& base, std::string& error) {
    if (!DosHasDrive(name)) return true;
    std::string mapped = DosDriveMapping(name[0]);
    if (mapped.empty()) {
        error = std::string("drive ") + static_cast<char>(AsciiUpper(name.substr(0, 1))[0]) +
                ": is not mapped to a directory (set PARLOUR_DRIVE_" + AsciiUpper(name.substr(0, 1)) + ")";
        return false;
    }
    base = mapped;
    name = name.substr(2);
    while (!base.empty() && base.size() > 1 && base.back() == '/') base.pop_back();
    return true;
}

// The components between separators ("\\" or "/"); empty ones are dropped.
std::vector<std::string> SplitComponents(std::string_view name) {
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
    return parts;
}

// The name taken apart; false, with the reason, for an unmapped drive or an empty name.
bool SplitDosName(std::string_view dosName, DosName& n, std::string& error) {
    std::string name(dosName);
    if (!MapDrive(name, n.base, error)) return false;
    if (name.empty() && n.base.empty()) {
        error = "empty file name";
        return false;
    }
    n.absolute = !name.empty() && (name[0] == '/' || name[0] == '\\');
    n.parts = SplitComponents(name);
    return true;
}

// The key a directory of the name is kept under: its first count components in their DOS form.
std::string DirectoryKey(const DosName& n, size_t count) {
    std::string key = n.base + (n.absolute ? "/" : "");
    for (size_t i = 0; i < count; ++i) key += n.parts[i] + "/";
    return key;
}

// The directory a name lies in is resolved once and kept while it stands:
// the chat directory is written as "/DEV/SHM/..." and every room file
// operation would otherwise list "/", "/dev" and "/dev/shm". A directory
// named itself (the chat directory) is kept the same way. Empty: not kept.
struct DirectoryKeys {
    std::string whole;   // the name as a directory
    std::string parent;  // the directory it lies in
};

DirectoryKeys KeysOf(const DosName& n) {
    DirectoryKeys keys;
    if (!n.parts.empty() && n.Keyed()) keys.whole = DirectoryKey(n, n.parts.size());
    if (n.parts.size() > 1 && n.Keyed()) keys.parent = DirectoryKey(n, n.parts.size() - 1);
    return keys;
}

std::string Joined(const std::string& path, const std::string& component) {
    if (path.empty()) return component;
    if (path == "/") return path + component;
    return path + "/" + component;
}

// Where the walk over the components stands.
struct Walk {
    std::string path;
    size_t first = 0;        // the first component still to resolve
    bool allExist = true;    // every component so far is on disk
    bool lastFound = false;  // the last component was found in its directory just now
};

// The walk's start: the name's own start, or its kept directory with only
// the last component left. The kept directory is not looked at here: a
// file found in it proves it is still there, and a file not found has it
// looked at after the walk.
Walk StartingPoint(const DosName& n, const DirectoryKeys& keys) {
    Walk w;
    if (!n.base.empty()) {
        w.path = n.base;
    } else if (n.absolute) {
        w.path = "/";
    }
    if (keys.parent.empty()) return w;
    if (std::optional<std::string> known = KnownDirectory(keys.parent, false)) {
        w.path = *known;
        w.first = n.parts.size() - 1;
    }
    return w;
}

// One component added to the walk: as it is on disk while the path so far
// exists, else in upper case, as it will be created.
void StepInto(Walk& w, const std::string& component, bool last) {
    std::string use = component;
    if (component == "." || component == "..") {
        use = component;
    } else if (w.allExist) {
        std::string found;
        if (FindComponent(w.path, component, found)) {
            use = found;
            w.lastFound = last;
        } else {
            w.allExist = false;
            use = AsciiUpper(component);
        }
    } else {
        use = AsciiUpper(component);
    }
    w.path = Joined(w.path, use);
}

// Every component from the start on; the directory the last one lies in is
// kept on the way when it was resolved here and exists.
void WalkComponents(const DosName& n, const DirectoryKeys& keys, Walk& w) {
    for (size_t index = w.first; index < n.parts.size(); ++index) {
        const bool last = index + 1 == n.parts.size();
        if (last && index > w.first && w.allExist && !keys.parent.empty())
            RememberDirectory(keys.parent, w.path);
        StepInto(w, n.parts[index], last);
    }
}

// The walk started in a kept directory that is gone (removed, or made anew).
bool KeptDirectoryGone(const Walk& w, const std::string& startPath) {
    return w.first > 0 && !w.allExist && !IsDirectory(startPath);
}

DosPath Resolved(const Walk& w, const DirectoryKeys& keys) {
    DosPath result;
    result.ok = true;
    result.path = w.path.empty() ? "." : w.path;
    result.exists = w.allExist && (w.lastFound || Exists(result.path));
    if (result.exists && !keys.whole.empty() && IsDirectory(result.path))
        RememberDirectory(keys.whole, result.path);
    return result;
}

}  // namespace

DosPath DosResolve(std::string_view dosName) {
    DosPath result;
    DosName n;
    if (!SplitDosName(dosName, n, result.error)) return result;
    const DirectoryKeys keys = KeysOf(n);
    if (!keys.whole.empty()) {
        if (std::optional<std::string> known = KnownDirectory(keys.whole, true)) {
            result.ok = result.exists = true;
            result.path = *known;
            return result;
        }
    }
    Walk walk = StartingPoint(n, keys);
    const std::string startPath = walk.path;
    WalkComponents(n, keys, walk);
    if (KeptDirectoryGone(walk, startPath)) {
        ForgetDirectory(keys.parent);
        return DosResolve(dosName);
    }
    return Resolved(walk, keys);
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
