// Fuzz target: what a caller's terminal answers to the RIPscrip query and to
// the file questions, read by the door's own code. The input is the line:
// its bytes are the reply to the query (as DetectRip reads it) and then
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
#include "door/room/rip/file_question.h"
#include "platform/clock.h"
#include "platform/screen.h"

namespace {

struct RunEnded {};

// The reply to the query and the position query behind it, read as
// DetectRip reads it; a byte 0xFF followed by another is that many polls
// without a byte instead.
void ReadQueryReply(const uint8_t* data, size_t size) {
    door::RipReply reply;
    for (size_t i = 0; i < size && !door::RipReplyEnded(reply); ++i) {
        if (data[i] == 0xFF && i + 1 < size) {
            for (int n = data[++i]; n > 0 && !door::RipReplyEnded(reply); --n) door::QuietRipReplyPoll(reply);
        } else {
            door::FeedRipReply(reply, data[i]);
        }
        if (static_cast<int>(reply.kept.size()) > door::kRipAnswerKept) __builtin_trap();
        if (reply.held.size() > 12) __builtin_trap();  // ESC [ 4 digits ; 4 digits
    }
    // A reply that has its answer or its report ends after a short quiet.
    if (reply.answerEnded || reply.report) {
        for (int n = 0; n < door::kRipReplyQuietPolls; ++n) door::QuietRipReplyPoll(reply);
        if (!door::RipReplyEnded(reply)) __builtin_trap();
    }
    door::RipAnswer answer = door::ReadRipReply(reply);
    const std::string whole = reply.kept + reply.held;
    if (answer.rip != (whole.rfind("RIP", 0) == 0)) __builtin_trap();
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
    ReadQueryReply(data, size);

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
