#include "door/io/port_handover.h"

#include "door/io/door_state.h"
#include "door/io/local_output.h"
#include "door/io/output.h"
#include "door/io/port.h"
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
        // The door's own descriptor is not read meanwhile, as a DOS door's
        // interrupt handler is swapped out; the relay has one of its own.
        line = serial.lineForProgram();
        if (line < 0) {
            LocalMessageLine("The caller's line cannot be opened for " + program + ".");
            return loan;
        }
    } else if (!Door.UseFossil) {
        // A driver that cannot hand its line over: the program would get the
        // sysop's terminal instead.
        LocalMessageLine("The caller's line cannot be lent to " + program + ".");
        return loan;
    }
    // FOSSIL: the line is the door's standard input and output, relayed as
    // they are (the raw mode the door set stays).
    // What the caller sent since the door's last key belongs to the program:
    // a receiver may answer the door's request to receive before the
    // program has started.
    std::string waiting;
    while (serial.byteWaiting()) waiting += static_cast<char>(serial.receiveByte());
    platform::LineProgramEnd end = platform::RunProgramOnLine(program, args, line, watch, waiting);
    platform::LineClose(line);
    loan.ran = true;
    loan.lineDropped = end.lineDropped;
    // The program never held the line: there is no port to take back, and
    // what it sent is the caller's. Only the door's own unsent output goes.
    DiscardCallerOutput();
    return loan;
}

}  // namespace door
