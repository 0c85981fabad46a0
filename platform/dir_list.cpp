#include "platform/dir_list.h"

#include <dirent.h>
#include <sys/stat.h>

#include "platform/ascii.h"
#include "platform/dos_name.h"

namespace platform {

std::vector<std::string> ListRegularFiles(const std::string& dirPath, std::string_view pattern, bool followLinks) {
    std::vector<std::string> names;
    DIR* dir = ::opendir(dirPath.c_str());
    if (!dir) return names;
    while (dirent* e = ::readdir(dir)) {
        std::string n = e->d_name;
        if (n.empty() || n[0] == '.') continue;
        if (!DosWildcardMatch(pattern, n)) continue;
        if (e->d_type != DT_REG) {
            // Only a type the directory cannot tell, or a link to follow, is asked about.
            if (e->d_type != DT_UNKNOWN && !(followLinks && e->d_type == DT_LNK)) continue;
            std::string path = dirPath == "/" ? "/" + n : dirPath + "/" + n;
            struct stat st;
            int asked = followLinks ? ::stat(path.c_str(), &st) : ::lstat(path.c_str(), &st);
            if (asked != 0 || !S_ISREG(st.st_mode)) continue;
        }
        names.push_back(AsciiUpper(n));
    }
    ::closedir(dir);
    return names;
}

}  // namespace platform
