// A clean door run in its own temporary directory: fresh DoorState and
// local screen, program arguments of our choosing, an exit handler that
// throws the exit code back to the test, and 2-second pauses recorded
// instead of waited.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "door/io/config_error.h"
#include "door/io/door_state.h"
#include "door/io/program_arguments.h"
#include "door/io/run_reset.h"
#include "door/io/end_program.h"
#include "door/io/exit_codes.h"
#include "door/io/text_util.h"
#include "platform/clock.h"
#include "platform/screen.h"
#include "platform/sysop_log.h"
#include "door/config/load_control.h"
#include "door/config/room_settings.h"

namespace config_test {

struct ProgramEnded {
    int code;
};

class ConfigTest : public ::testing::Test {
protected:
    void SetUp() override {
        door::ResetDoorRun();
        platform::ScreenReset(platform::LocalScreen());
        platform::LocalScreen().bells = 0;  // ScreenReset leaves the bell count alone
        door::Loader = door::LoaderState{};
        door::SetExitHandler([](int code) { throw ProgramEnded{code}; });
        platform::SetDelayFunction([this](int ms) {
            delays_.push_back(ms);
            bellsAtDelay_ = platform::LocalScreen().bells;
        });
        SetArgs({});
        logged_.clear();
        platform::SystemLogSetHook([](const std::string& line) { logged_.push_back(line); });
        oldDir_ = std::filesystem::current_path();
        std::string pattern = (std::filesystem::temp_directory_path() / "config_test_XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        std::filesystem::current_path(dir_);
    }

    void TearDown() override {
        std::filesystem::current_path(oldDir_);
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
        door::SetExitHandler({});
        platform::SetDelayFunction({});
        platform::SystemLogSetHook(nullptr);
        SetArgs({});
    }

    // The program's arguments after its name.
    static void SetArgs(const std::vector<std::string>& args) { door::SetProgramArguments(args); }

    static void WriteFile(const std::string& name, const std::string& bytes) {
        std::ofstream out(name, std::ios::binary);
        out << bytes;
    }

    // LoadControlFile that must end the run; gives the exit code (-1 when it returned).
    static int LoadEndsWith(std::string_view name) {
        try {
            door::LoadControlFile(name);
        } catch (const ProgramEnded& e) {
            return e.code;
        }
        return -1;
    }

    static int RoomSettingsEndWith(std::string_view base) {
        try {
            door::ReadRoomSettings(base);
        } catch (const ProgramEnded& e) {
            return e.code;
        }
        return -1;
    }

    static std::string Row(int row) {
        return door::TrimRight(platform::ScreenRowText(platform::LocalScreen(), row));
    }

    std::vector<int> delays_;
    int bellsAtDelay_ = -1;
    // What went to the system log, in order.
    static inline std::vector<std::string> logged_;
    std::filesystem::path oldDir_, dir_;
};

}  // namespace config_test
