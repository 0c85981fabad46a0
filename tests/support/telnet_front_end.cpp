#include "tests/support/telnet_front_end.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>

namespace fs = std::filesystem;

namespace support {

void CopySampleDoorDir(const TempDir& doorDir, const TempDir& chat) {
    for (const auto& entry : fs::directory_iterator(fs::path(PARLOUR_SOURCE_DIR) / "sample"))
        fs::copy_file(entry.path(), fs::path(doorDir.Path()) / entry.path().filename());
    std::ifstream in(doorDir.PathOf("PARLOUR.CTL"), std::ios::binary);
    std::string control, line;
    while (std::getline(in, line))
        control += (line.rfind("EXTRA", 0) == 0 ? "EXTRA " + chat.PathWithSlash() + "\r" : line) + "\n";
    in.close();
    doorDir.WriteFile("PARLOUR.CTL", control);
}

int FrontEndPort(DoorProcess& frontEnd) {
    if (!frontEnd.WaitBytes(Side::kConsole, "for telnet callers")) return -1;
    std::smatch m;
    const std::string screen = frontEnd.Bytes(Side::kConsole);
    if (!std::regex_search(screen, m, std::regex("127\\.0\\.0\\.1:([0-9]+)"))) return -1;
    return std::stoi(m[1]);
}

bool StepInside(TelnetCaller& caller, const std::string& name) {
    EXPECT_TRUE(caller.Connected());
    if (!caller.WaitText("What is your name?")) {
        ADD_FAILURE() << caller.Dump();
        return false;
    }
    caller.Send(name + "\r\n");
    if (!caller.WaitText("Press ENTER to step inside")) {
        ADD_FAILURE() << caller.Dump();
        return false;
    }
    caller.Send("\r");
    return true;
}

}  // namespace support
