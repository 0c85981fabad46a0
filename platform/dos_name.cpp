#include "platform/dos_name.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cstdlib>
#include <vector>

namespace platform {

std::string DosUpper(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

bool DosHasDrive(std::string_view name) {
    return name.size() >= 2 && name[1] == ':' &&
           ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'));
}

std::string DosDriveMapping(char drive) {
    char upper = (drive >= 'a' && drive <= 'z') ? static_cast<char>(drive - 'a' + 'A') : drive;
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
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
        if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
        if (x != y) return false;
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
    std::string upper = DosUpper(component);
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
            result.error = std::string("drive ") + static_cast<char>(DosUpper(name.substr(0, 1))[0]) +
                           ": is not mapped to a directory (set PARLOUR_DRIVE_" +
                           DosUpper(name.substr(0, 1)) + ")";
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
    bool allExist = true;
    for (const std::string& component : parts) {
        std::string use = component;
        if (component == "." || component == "..") {
            use = component;
        } else if (allExist) {
            std::string found;
            if (FindComponent(path, component, found)) {
                use = found;
            } else {
                allExist = false;
                use = DosUpper(component);
            }
        } else {
            use = DosUpper(component);
        }
        if (path.empty())
            path = use;
        else if (path == "/")
            path += use;
        else
            path += "/" + use;
    }
    if (path.empty()) path = ".";
    result.ok = true;
    result.path = path;
    result.exists = allExist && Exists(path);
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
