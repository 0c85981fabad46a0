// Bringing the door I/O layer up: multitasker detection and time slices,
// the door start-up in its fixed order, the serial port, and the RIPscrip
// query.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace door {

// The multitasker line DoorStart writes for each kind.
std::string_view MultitaskerName(int kind);

void DetectMultitasker();
// Gives the processor back: waits a few milliseconds at most for the next event.
void GiveTimeSlice();
// Gives the processor back until the next event or the deadline (MonotonicMs).
void SleepUntil(int64_t deadlineMs);
// A real wait of fixed length, with a time slice before and after.
void PauseMs(int ms);

// The control file's first pass, applied to Door by the configuration layer.
using ControlFileLoader = void (*)(std::string_view controlFileName);

void DoorStart(std::string_view controlFileName, ControlFileLoader loadControlFile);
bool DetectRip();

// The FOSSIL rate code for a rate.
uint8_t FossilRateCode(uint32_t rate);
// The rate a FOSSIL line runs at: a rate of its table, any other at 19200.
uint32_t FossilLineRate(uint32_t rate);
// The rate a UART runs at: 115200 divided by the divisor 115200 / rate,
// the rate held within 300-115200 first.
uint32_t UartLineRate(uint32_t rate);

void OpenPort();
void FlushOutput();
void PurgeOutput();
void ClosePort();

// The program's arguments as the BBS passed them (argv[1...]).
void SetProgramArguments(int argc, char** argv);
void SetProgramArguments(std::vector<std::string> args);
const std::vector<std::string>& ProgramArguments();

}  // namespace door
