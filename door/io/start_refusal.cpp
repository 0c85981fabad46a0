#include "door/io/start_refusal.h"

#include <vector>

#include "door/io/door_state.h"
#include "door/io/end_program.h"
#include "door/io/local_console.h"
#include "platform/console.h"
#include "platform/sysop_log.h"

namespace door {

void RefuseStart(int exitCode, const std::vector<std::string>& lines) {
    for (const std::string& line : lines) platform::SystemLog(Door.NodeNumber, line);
    // A refusal of the first pass comes before the console is open: open it
    // now, to know whether the sysop reads the lines on a screen (and needs
    // them again below it) or had them on standard error already.
    EnsureConsole();
    const bool echoed = platform::ConsoleEchoesMessages();
    RunEndSteps();
    CloseConsole();  // put back even where no end step was installed for it
    if (!echoed) {
        // The caller's line: standard input and output with FOSSIL, the
        // handle of DOOR32.SYS.
        std::vector<int> callerFds;
        if (Door.UseFossil) callerFds = {0, 1};
        if (Door.CommHandle >= 0) callerFds.push_back(Door.CommHandle);
        for (const std::string& line : lines) platform::StandardErrorLine(line, callerFds);
    }
    EndProgram(exitCode);
}

}  // namespace door
