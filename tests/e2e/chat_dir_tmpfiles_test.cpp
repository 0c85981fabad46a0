// The chat directory as the package has the system make it at boot: the
// sysusers.d entry makes the group, the tmpfiles.d entry the directory, both
// applied by systemd's own tools to a temporary root. A door run as a user
// of that group (and of no other) enters the room there.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/chat_node.h"
#include "tests/support/door_dir.h"
#include "tests/support/door_process.h"

namespace {

using namespace support;

constexpr const char* kChatDir = "/dev/shm/parlour";
constexpr uid_t kNobody = 65534;

std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

bool Usable(const std::string& tool) {
    return std::system((tool + " --version >/dev/null 2>&1").c_str()) == 0;
}

// The group's number in the temporary root's /etc/group; -1 when it is not there.
long GroupId(const std::string& root, const std::string& name) {
    std::stringstream lines(ReadText(root + "/etc/group"));
    for (std::string line; std::getline(lines, line);)
        if (line.rfind(name + ":", 0) == 0) {
            std::string::size_type gid = line.find(':', name.size() + 1);
            if (gid != std::string::npos) return std::strtol(line.c_str() + gid + 1, nullptr, 10);
        }
    return -1;
}

// The README shows the package's entry as it is.
TEST(ChatDirTmpfiles, TheReadmeShowsTheEntry) {
    std::stringstream entry(ReadText(std::string(PARLOUR_SOURCE_DIR) + "/packaging/tmpfiles.conf"));
    std::vector<std::string> lines;
    for (std::string line; std::getline(entry, line);)
        if (!line.empty() && line[0] != '#') lines.push_back(line);
    ASSERT_EQ(lines.size(), 1u);
    const std::string readme = ReadText(std::string(PARLOUR_SOURCE_DIR) + "/README.md");
    EXPECT_NE(readme.find("\n    " + lines[0] + "\n"), std::string::npos) << lines[0];
}

TEST(ChatDirTmpfiles, TheBootEntryMakesADirectoryTheGroupsDoorsEnter) {
    if (::geteuid() != 0) GTEST_SKIP() << "making a directory for another group needs root";
    if (!Usable("systemd-tmpfiles") || !Usable("systemd-sysusers"))
        GTEST_SKIP() << "systemd-tmpfiles and systemd-sysusers (package systemd) are not installed";
    const std::string packaging = std::string(PARLOUR_SOURCE_DIR) + "/packaging/";
    TempDir root("/tmp/parlour-root-XXXXXX");
    ::chmod(root.Path().c_str(), 0755);
    ::mkdir(root.PathOf("etc").c_str(), 0755);
    root.WriteFile("usr/lib/sysusers.d/parlour.conf", ReadText(packaging + "sysusers.conf"));
    root.WriteFile("usr/lib/tmpfiles.d/parlour.conf", ReadText(packaging + "tmpfiles.conf"));
    ASSERT_EQ(std::system(("systemd-sysusers --root=" + root.Path()).c_str()), 0);
    ASSERT_EQ(std::system(("systemd-tmpfiles --create --root=" + root.Path()).c_str()), 0);

    const long gid = GroupId(root.Path(), "bbs");
    ASSERT_GT(gid, 0) << ReadText(root.Path() + "/etc/group");
    const std::string chat = root.Path() + kChatDir;
    struct stat d {};
    ASSERT_EQ(::stat(chat.c_str(), &d), 0) << chat;
    EXPECT_TRUE(S_ISDIR(d.st_mode));
    EXPECT_EQ(d.st_mode & 07777, 02770u);
    EXPECT_EQ(d.st_uid, 0u);
    EXPECT_EQ(d.st_gid, static_cast<gid_t>(gid));

    // A door directory the other user can read, and a door run as that user
    // in the group alone, with the umask the README gives.
    TempDir doorDir = MakeDoorDir();
    ::chmod(doorDir.Path().c_str(), 0755);
    WriteControlFile(doorDir, ControlLines(chat + "/"));
    WriteDisplayFiles(doorDir);
    DoorOptions options;
    options.program = "/usr/bin/setpriv";
    options.args = {"--reuid=" + std::to_string(kNobody),
                    "--regid=" + std::to_string(gid),
                    "--clear-groups",
                    "--",
                    "/bin/sh",
                    "-c",
                    "umask 007 && exec \"$0\" /L /N1",
                    PARLOUR_BIN};
    options.work_dir = doorDir.Path();
    options.caller = CallerLink::kNone;
    DoorProcess door(std::move(options));
    ASSERT_TRUE(door.WaitText(Side::kConsole, "Please enter your name below")) << door.Dump();
    door.SendConsole("Ivy Local\r");
    ASSERT_TRUE(door.WaitText(Side::kConsole, "Press ENTER to chat")) << door.Dump();
    door.SendConsole("\r");
    ASSERT_TRUE(door.WaitText(Side::kConsole, "[IVY]")) << door.Dump();
    struct stat presence {};
    ASSERT_EQ(::stat((chat + "/ONNOW1.DAT").c_str(), &presence), 0) << door.Dump();
    EXPECT_EQ(presence.st_uid, kNobody);
    EXPECT_EQ(presence.st_gid, static_cast<gid_t>(gid));
    EXPECT_EQ(presence.st_mode & 0777, 0660u);
    door.Terminate(SIGTERM);
    EXPECT_TRUE(door.WaitExit()) << door.Dump();
}

}  // namespace
