// DOOR32.SYS as the boards write it: the fields the door takes, LF-only and
// CR LF files alike, the emulation codes, and the handle checked against the
// comm type before the door takes it.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "door/io/door_state.h"
#include "door/io/run_reset.h"
#include "door/io/drop/drop_types.h"
#include "door/io/end_program.h"
#include "platform/clock.h"
#include "platform/screen.h"
#include "platform/sysop_log.h"
#include "tests/support/door_dir.h"
#include "tests/support/pty.h"

using door::Door;

namespace {

constexpr uint8_t kDoor32 = 15;

struct DropExit {
    int code;
};

struct Door32Lines {
    std::string comm = "2", handle, rate = "38400", bbs = "Harbour BBS 1.0", record = "17";
    std::string realName = "Ann Van Dyke", alias = "Nightowl", level = "110", minutes = "45";
    std::string emulation = "1", node = "3";
    std::vector<std::string> Lines() const {
        return {comm, handle, rate, bbs, record, realName, alias, level, minutes, emulation, node};
    }
};

class Door32Drop : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sockets_), 0);
        door::SetExitHandler([](int code) { throw DropExit{code}; });
        platform::SystemLogSetHook([](const std::string&) {});
        platform::SetDelayFunction([](int) {});
        Fresh();
    }
    void TearDown() override {
        door::SetExitHandler({});
        platform::SystemLogSetHook(nullptr);
        platform::SetDelayFunction({});
        for (int fd : sockets_) close(fd);
    }
    void Fresh() {
        door::ResetDoorRun();
        platform::ScreenReset(platform::LocalScreen());
        dir_ = std::make_unique<support::TempDir>("/tmp/parlour-door32-XXXXXX");
        Door.DropDir = dir_->PathWithSlash();
        Door.BbsType = kDoor32;
    }
    Door32Lines Telnet() const {
        Door32Lines f;
        f.handle = std::to_string(sockets_[1]);
        return f;
    }
    void Write(const Door32Lines& f, std::string_view end = "\r\n") {
        std::string text;
        for (const std::string& line : f.Lines()) text += line + std::string(end);
        dir_->WriteFile("DOOR32.SYS", text);
    }
    // The run's exit code when reading ends it, -1 when it returns.
    static int Read() {
        try {
            door::ReadDropFile();
        } catch (const DropExit& e) {
            return e.code;
        }
        return -1;
    }
    static std::string ScreenText() {
        std::string text;
        for (int row = 1; row <= 24; ++row)
            text += platform::ScreenRowText(platform::LocalScreen(), row) + "\n";
        return text;
    }

    int sockets_[2] = {-1, -1};
    std::unique_ptr<support::TempDir> dir_;
};

TEST_F(Door32Drop, ATelnetCallerReadsTheSameFromLfAndCrLfFiles) {
    for (std::string_view end : {"\r\n", "\n"}) {
        Fresh();
        Write(Telnet(), end);
        ASSERT_EQ(Read(), -1) << ScreenText();
        EXPECT_FALSE(Door.LocalMode);
        EXPECT_EQ(Door.CommType, 2);
        EXPECT_EQ(Door.CommHandle, sockets_[1]);
        EXPECT_EQ(Door.BaudRate, 38400u);
        EXPECT_EQ(Door.FirstName, "NIGHTOWL");
        EXPECT_EQ(Door.LastName, "");
        EXPECT_EQ(Door.SecurityLevel, 110);
        EXPECT_EQ(Door.TimeAllowed, 45);
        EXPECT_EQ(Door.GraphicsMode, 3);
        EXPECT_TRUE(Door.AnsiCapable);
        EXPECT_EQ(Door.NodeNumber, 3);
        // Line 4 names the BBS program, not the board: the control file's name stays.
        EXPECT_NE(Door.BbsName, "Harbour BBS 1.0");
        EXPECT_NE(ScreenText().find("Opening \"DOOR32.SYS\"."), std::string::npos);
    }
}

TEST_F(Door32Drop, FieldsByCase) {
    struct Case {
        const char* what;
        void (*change)(Door32Lines&);
        void (*check)();
    };
    const Case cases[] = {
        {"a local session", [](Door32Lines& f) { f.comm = "0", f.handle = "0"; },
         [] {
             EXPECT_TRUE(Door.LocalMode);
             EXPECT_EQ(Door.CommHandle, -1);
         }},
        {"no alias: the real name", [](Door32Lines& f) { f.alias = ""; },
         [] {
             EXPECT_EQ(Door.FirstName, "ANN");
             EXPECT_EQ(Door.LastName, "VANDYKE");
         }},
        {"emulation 0 ASCII", [](Door32Lines& f) { f.emulation = "0"; },
         [] { EXPECT_EQ(Door.GraphicsMode, 1); }},
        {"emulation 2 AVATAR", [](Door32Lines& f) { f.emulation = "2"; },
         [] { EXPECT_EQ(Door.GraphicsMode, 3); }},
        {"emulation 3 RIP", [](Door32Lines& f) { f.emulation = "3"; },
         [] { EXPECT_EQ(Door.GraphicsMode, 5); }},
        {"emulation 4 MAX", [](Door32Lines& f) { f.emulation = "4"; },
         [] { EXPECT_EQ(Door.GraphicsMode, 3); }},
        {"emulation 9", [](Door32Lines& f) { f.emulation = "9"; }, [] { EXPECT_EQ(Door.GraphicsMode, 1); }},
        {"node 0 keeps /N", [](Door32Lines& f) { f.node = "0"; }, [] { EXPECT_EQ(Door.NodeNumber, 1); }},
        {"trailing blanks", [](Door32Lines& f) { f.minutes = "45  ", f.alias = "Nightowl  "; },
         [] {
             EXPECT_EQ(Door.TimeAllowed, 45);
             EXPECT_EQ(Door.FirstName, "NIGHTOWL");
         }},
        {"MAXTIME caps the minutes", [](Door32Lines& f) { f.minutes = "2000"; },
         [] { EXPECT_EQ(Door.TimeAllowed, Door.MaxTime); }},
    };
    for (const Case& c : cases) {
        Fresh();
        Door.MaxTime = 90;
        Door32Lines f = Telnet();
        c.change(f);
        Write(f);
        ASSERT_EQ(Read(), -1) << c.what << "\n" << ScreenText();
        SCOPED_TRACE(c.what);
        c.check();
    }
}

TEST_F(Door32Drop, AHandleThatIsNotWhatTheCommTypeSaysEndsTheRun) {
    int pipeFds[2];
    ASSERT_EQ(pipe2(pipeFds, O_CLOEXEC), 0);
    support::Pty pty;
    struct Case {
        std::string comm, handle, message;
        int exitCode;
    };
    const std::vector<Case> cases = {
        {"3", std::to_string(sockets_[1]), "DOOR32.SYS line 1: the comm type is not 0, 1 or 2", 3},
        {"telnet", "5", "DOOR32.SYS line 1: the comm type is not 0, 1 or 2", 3},
        // Past the 32-bit range: not read as 0 (a local session).
        {"99999999999", "5", "DOOR32.SYS line 1: the comm type is not 0, 1 or 2", 3},
        {"2", "", "DOOR32.SYS line 2: the handle is not a descriptor number", 3},
        {"2", "-1", "DOOR32.SYS line 2: the handle is not a descriptor number", 3},
        // 2^32 is not descriptor 0 (the console).
        {"1", "4294967296", "DOOR32.SYS line 2: the handle is not a descriptor number", 3},
        {"2", std::to_string(pipeFds[0]),
         "DOOR32.SYS line 2: handle " + std::to_string(pipeFds[0]) + " is not a connected socket", 4},
        {"2", "999", "DOOR32.SYS line 2: handle 999 is not a connected socket", 4},
        {"1", std::to_string(sockets_[1]),
         "DOOR32.SYS line 2: handle " + std::to_string(sockets_[1]) + " is not an open serial device", 4},
    };
    for (const Case& c : cases) {
        Fresh();
        Door32Lines f = Telnet();
        f.comm = c.comm;
        f.handle = c.handle;
        Write(f);
        EXPECT_EQ(Read(), c.exitCode) << c.comm << " " << c.handle;
        EXPECT_NE(ScreenText().find("ERROR: " + c.message), std::string::npos) << ScreenText();
    }
    // A terminal device is a serial handle.
    Fresh();
    Door32Lines f = Telnet();
    f.comm = "1";
    f.handle = std::to_string(pty.SlaveFd());
    Write(f);
    EXPECT_EQ(Read(), -1) << ScreenText();
    EXPECT_EQ(Door.CommHandle, pty.SlaveFd());
    close(pipeFds[0]);
    close(pipeFds[1]);
}

TEST_F(Door32Drop, ANodeOutOfRangeEndsTheRun) {
    for (std::string node : {"256", "300", "-1", "4294967297"}) {
        Fresh();
        Door32Lines f = Telnet();
        f.node = node;
        Write(f);
        EXPECT_EQ(Read(), 3) << node;
        EXPECT_NE(
            ScreenText().find("ERROR: DOOR32.SYS line 11: node " + node + " is not a node number 0-255"),
            std::string::npos)
            << ScreenText();
    }
    Fresh();
    Door32Lines f = Telnet();
    f.node = "255";
    Write(f);
    EXPECT_EQ(Read(), -1) << ScreenText();
    EXPECT_EQ(Door.NodeNumber, 255);
}

// With FOSSIL the caller is on standard input and output whatever line 2
// says: a board that runs its doors on a pseudo-terminal writes handle -1,
// others the number of standard output, or of a socket the door never sees.
TEST_F(Door32Drop, WithFossilTheHandleIsNotTaken) {
    for (std::string handle : {"-1", "1", "0", "999", ""}) {
        for (std::string comm : {"1", "2"}) {
            Fresh();
            Door.UseFossil = true;
            Door32Lines f = Telnet();
            f.comm = comm;
            f.handle = handle;
            Write(f, "\n");
            ASSERT_EQ(Read(), -1) << comm << " " << handle << "\n" << ScreenText();
            EXPECT_FALSE(Door.LocalMode);
            EXPECT_EQ(Door.CommHandle, -1);
            EXPECT_EQ(Door.FirstName, "NIGHTOWL");
            EXPECT_EQ(Door.TimeAllowed, 45);
            EXPECT_EQ(Door.GraphicsMode, 3);
            EXPECT_EQ(Door.NodeNumber, 3);
        }
    }
    // Comm type 0 is still a local session, and a bad comm type still refused.
    Fresh();
    Door.UseFossil = true;
    Door32Lines f = Telnet();
    f.comm = "0";
    f.handle = "-1";
    Write(f);
    ASSERT_EQ(Read(), -1) << ScreenText();
    EXPECT_TRUE(Door.LocalMode);
    Fresh();
    Door.UseFossil = true;
    f.comm = "99999999999";
    Write(f);
    EXPECT_EQ(Read(), 3) << ScreenText();
}

TEST_F(Door32Drop, AMissingFileEndsTheRun) {
    EXPECT_EQ(Read(), 3);
    EXPECT_NE(ScreenText().find("ERROR: Cannot load DOOR32.SYS"), std::string::npos) << ScreenText();
}

}  // namespace
