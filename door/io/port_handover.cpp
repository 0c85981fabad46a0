#include "door/io/port_handover.h"

#include "door/io/door_start.h"
#include "door/io/door_state.h"
#include "door/io/output.h"
#include "door/io/serial.h"
#include "platform/line_program.h"

namespace door {

LineLoan LendLineTo(const std::string& program, const std::vector<std::string>& args) {
    LineLoan loan;
    if (Door.LocalMode) return loan;
    FlushOutput();
    SerialDriver& serial = Serial();
    const int watch = serial.eventFd ? serial.eventFd() : -1;
    int line = -1;
    if (serial.lineForProgram) {
        // The door keeps its own descriptor (it is not read meanwhile, as a
        // DOS door's interrupt handler is swapped out); the program gets one
        // of its own.
        line = serial.lineForProgram();
        if (line < 0) {
            LocalMessageLine("The caller's line cannot be opened for " + program + ".");
            OpenPort();
            PurgeOutput();
            return loan;
        }
    } else if (Door.UseFossil) {
        // FOSSIL: the line is the door's standard input and output; the
        // driver lets go of it for the program.
        ClosePort();
    } else {
        // A driver that cannot hand its line over: the program would get the
        // sysop's terminal instead.
        LocalMessageLine("The caller's line cannot be lent to " + program + ".");
        return loan;
    }
    platform::LineProgramEnd end = platform::RunProgramOnLine(program, args, line, watch);
    platform::LineClose(line);
    loan.ran = true;
    loan.lineDropped = end.lineDropped;
    OpenPort();
    PurgeOutput();
    return loan;
}

}  // namespace door
