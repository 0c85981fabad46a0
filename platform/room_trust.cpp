#include "platform/room_trust.h"

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <map>
#include <utility>

#include "platform/dos_name.h"
#include "platform/room_file.h"

namespace platform {

namespace {

bool MemberOf(gid_t gid, uid_t uid) {
    static std::map<std::pair<gid_t, uid_t>, bool> known;  // the user database is read once a pair
    auto found = known.find({gid, uid});
    if (found != known.end()) return found->second;
    bool member = false;
    if (const passwd* pw = ::getpwuid(uid)) {
        member = pw->pw_gid == gid;
        std::string name = pw->pw_name;
        if (const group* gr = ::getgrgid(gid); gr && !member)
            for (char** m = gr->gr_mem; m && *m; ++m)
                if (name == *m) member = true;
    }
    known[{gid, uid}] = member;
    return member;
}

}  // namespace

bool RoomOwnerTrusted(const std::string& dirPath, uid_t owner) {
    if (owner == 0 || owner == ::geteuid()) return true;
    struct stat st;
    if (::stat(dirPath.c_str(), &st) != 0) return true;
    const bool groupSetUp = (st.st_mode & S_ISGID) && (st.st_mode & S_IWGRP) && !(st.st_mode & S_IWOTH);
    return !groupSetUp || MemberOf(st.st_gid, owner);
}

bool RoomDirOpenToAll(std::string_view dir) {
    DosPath d = DosResolve(dir.empty() ? std::string_view(".") : dir);
    struct stat st;
    return d.ok && d.exists && ::stat(d.path.c_str(), &st) == 0 && (st.st_mode & S_IWOTH);
}

std::optional<uid_t> RoomHeldByOther(std::string_view dir, std::string_view leaf) {
    std::optional<std::string> path = RoomPath(dir, leaf);
    struct stat st;
    if (!path || ::lstat(path->c_str(), &st) != 0 || st.st_uid == ::geteuid()) return std::nullopt;
    return st.st_uid;
}

std::string UserName(uid_t uid) {
    const passwd* pw = ::getpwuid(uid);
    return pw ? std::string(pw->pw_name) : std::to_string(uid);
}

}  // namespace platform
