// The sysop's terminal going away in the middle of a run (a closed window,
// a console that hangs up): the door ends as on a hang-up, with the normal
// exit code, after this node has left the room.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <memory>
#include <string>

#include "door/io/door_state.h"
#include "door/io/end_program.h"
#include "door/io/exit_cleanup.h"
#include "door/io/exit_codes.h"
#include "door/io/local_console.h"
#include "door/io/run_reset.h"
#include "door/room/presence_cleanup.h"
#include "platform/console.h"
#include "platform/screen.h"
#include "tests/support/door_dir.h"
#include "tests/support/pty.h"

using door::Door;

namespace {

struct Ended {
    int code;
};

TEST(ConsoleClose, EndsTheRunLikeAHangUp) {
    support::TempDir chat("/dev/shm/parlour-console-close-XXXXXX");
    chat.WriteFile("ONNOW1.DAT", "ANN on node 1\r\n50\r\n");
    auto pty = std::make_unique<support::Pty>();
    ASSERT_EQ(::setenv("PARLOUR_CONSOLE", pty->SlaveName().c_str(), 1), 0);
    door::ResetDoorRun();
    platform::ScreenReset(platform::LocalScreen());
    // The caller on standard input and output, the sysop on the named terminal.
    Door.UseFossil = true;
    Door.BbsType = 11;
    door::SetCleanupStep([&] { return door::RemovePresenceOnWayOut(chat.PathOf("ONNOW1.DAT")); });
    door::SetExitHandler([](int code) { throw Ended{code}; });
    door::OpenConsoleForRun();
    ASSERT_EQ(platform::ConsoleKindNow(), platform::ConsoleKind::NamedTerminal);

    pty.reset();  // the terminal goes away
    platform::ScreenWrite(platform::LocalScreen(), "lost");
    int code = -1;
    try {
        platform::ConsoleFlush();
    } catch (const Ended& e) {
        code = e.code;
    }
    door::SetExitHandler({});
    door::SetCleanupStep({});
    ::unsetenv("PARLOUR_CONSOLE");
    EXPECT_EQ(code, door::kExitNormal);
    EXPECT_FALSE(chat.Exists("ONNOW1.DAT"));
}

}  // namespace
