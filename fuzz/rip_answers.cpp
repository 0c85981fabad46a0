// Fuzz target: what a caller's terminal answers to the RIPscrip query and to
// the file questions, read by the door's own code. The input is the line:
// its bytes are the answer to the query (as DetectRip keeps them) and then
// the answers to an icon's and a sound's file questions, typed into the
// door's line input; when the bytes run out the caller hangs up, which ends
// the exchange as it ends a real run.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <memory>
#include <string>

#include "door/io/door_state.h"
#include "door/io/end_program.h"
#include "door/io/rip_answer.h"
#include "door/io/run_reset.h"
#include "door/io/serial.h"
#include "door/room/file_question.h"
#include "platform/clock.h"
#include "platform/screen.h"

namespace {

struct RunEnded {};

// The answer to the query, kept as DetectRip keeps it.
void ReadQueryAnswer(const uint8_t* data, size_t size) {
    std::string kept;
    for (size_t i = 0; i < size && static_cast<int>(kept.size()) < door::kRipAnswerKept; ++i)
        if (door::KeptInRipAnswer(data[i])) kept += static_cast<char>(data[i]);
    door::RipAnswer answer = door::ReadRipAnswer(kept);
    if (answer.rip != (kept.rfind("RIP", 0) == 0)) __builtin_trap();
    if (answer.rip && answer.version != '1' && answer.version != '2') __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // No real waits, the program's end turned into an exception, and the
    // door's messages for a missing sysop screen kept out of the output.
    platform::SetDelayFunction([](int) {});
    door::SetExitHandler([](int) { throw RunEnded{}; });
    if (FILE* quiet = std::fopen("/dev/null", "w")) dup2(fileno(quiet), 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ReadQueryAnswer(data, size);

    door::ResetDoorRun();
    platform::ScreenReset(platform::LocalScreen());
    door::Door.StatusOn = false;
    auto line = std::make_shared<std::deque<uint8_t>>(data, data + size);
    door::SerialDriver driver = door::NullSerialDriver();
    driver.byteWaiting = [line] { return !line->empty(); };
    driver.receiveByte = [line] {
        if (line->empty()) return static_cast<uint8_t>(0);
        uint8_t b = line->front();
        line->pop_front();
        return b;
    };
    driver.carrierPresent = [line] { return !line->empty(); };
    door::SetSerialDriver(driver);

    const door::LocalStamp stamp{512, "01/02/95"};
    try {
        door::AskTerminalForFile("LOGO2.ICN", stamp, true);
        door::AskTerminalForFile("COMM_ON.WAV", stamp, false);
    } catch (const RunEnded&) {
    }
    door::RunEndSteps();
    return 0;
}
