// Directories a test owns for one run: the shared chat directory (on
// /dev/shm, as a RAM drive would be) and the door's own directory with its
// control file and display files. Both vanish with the fixture, also when the
// test fails.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace support {

class TempDir {
public:
    // pattern ends in XXXXXX, as for mkdtemp.
    explicit TempDir(const std::string& pattern);
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // The directory without a trailing slash.
    const std::string& Path() const { return path_; }
    // The directory with a trailing slash, as a chat directory is written.
    std::string PathWithSlash() const { return path_ + "/"; }
    std::string PathOf(std::string_view name) const;

    // Writes (replacing) a file, creating the folders on the way.
    void WriteFile(std::string_view name, std::string_view bytes) const;
    std::optional<std::string> ReadFile(std::string_view name) const;
    bool Exists(std::string_view name) const;
    // Names of the entries at the top level, sorted.
    std::vector<std::string> List() const;

private:
    std::string path_;
};

// A fresh chat directory under /dev/shm.
TempDir MakeChatDir();
// A fresh door directory under /tmp.
TempDir MakeDoorDir();

// The lines joined as a DOS text file: each line ends in CR LF.
std::string DosLines(const std::vector<std::string>& lines);

// Writes a control file ("PARLOUR.CTL" unless named) from its lines.
void WriteControlFile(const TempDir& dir, const std::vector<std::string>& lines,
                      std::string_view name = "PARLOUR.CTL");

}  // namespace support
