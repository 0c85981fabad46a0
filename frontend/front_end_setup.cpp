#include "frontend/front_end_setup.h"

#include <cstdlib>
#include <filesystem>
#include <random>

namespace fs = std::filesystem;

namespace frontend {

bool ReadBoundedNumber(const std::string& text, long low, long high, int& out) {
    char* end = nullptr;
    long value = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || value < low || value > high) return false;
    out = static_cast<int>(value);
    return true;
}

std::string FirstExisting(const std::vector<std::string>& candidates) {
    std::error_code ec;
    for (const std::string& c : candidates)
        if (fs::exists(c, ec)) return c;
    return candidates.front();
}

std::string MakeDropBase(const std::string& wanted, const std::string& prefix) {
    std::error_code ec;
    if (!wanted.empty()) {
        fs::create_directories(wanted, ec);
        return fs::is_directory(wanted, ec) ? wanted : std::string();
    }
    fs::path base = fs::temp_directory_path(ec);
    std::random_device random;
    for (int i = 0; i < 1000; ++i) {
        fs::path dir = base / (prefix + std::to_string(random()));
        if (fs::create_directory(dir, ec)) {
            fs::permissions(dir, fs::perms::owner_all, fs::perm_options::replace, ec);
            return dir.string();
        }
    }
    return std::string();
}

}  // namespace frontend
