// A program under test (normally the real door) running on a console pty that
// is its controlling terminal, with a caller on a second pty or on its
// standard input and output. A background thread reads both connections into
// two terminal screens and keeps every byte, so a test can wait for what a
// person would see and compare exact byte streams.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "tests/support/pty.h"
#include "tests/support/telnet_decoder.h"
#include "tests/support/vterm_screen.h"

namespace support {

using std::chrono::milliseconds;

inline constexpr milliseconds kWaitDefault{20000};

// How the caller reaches the program.
enum class CallerLink {
    kNone,           // local only: no caller connection at all
    kSerial,         // a pty whose slave is named by PARLOUR_COMn
    kStdio,          // a socket on standard input and output (the FOSSIL driver);
                     // the console is then a pty named by PARLOUR_CONSOLE
    kStdioTerminal,  // a pty on standard input and output, the console named
                     // by PARLOUR_CONSOLE (the FOSSIL driver on a terminal line)
    kSocketHandle,   // a TCP socket inherited at descriptor caller_handle (DOOR32.SYS
                     // comm type 2); the test's side speaks telnet
    kDeviceHandle,   // a pty slave inherited at descriptor caller_handle (comm type 1)
};

// A file question "!|1F030000" + name as the scripted RIPscrip terminal
// has read it from the door.
struct FileQuestion {
    std::string name;
    int asked = 0;      // the how-manieth question for this name, from 1
    std::string stamp;  // what a terminal holding the door's copy answers ("0" when the door has none)
};
// The answer to send (a CR is added), or nothing to leave the question unanswered.
using FileAnswerer = std::function<std::optional<std::string>(const FileQuestion&)>;

// The caller's terminal as a RIPscrip terminal plays it: file questions are
// answered once they have arrived, a transfer the door starts (RIPscrip
// block mode, or a "$XFER" query) is received by a program on a terminal
// line of its own, and RIPscrip command lines are drawn, not printed: they
// are kept out of the screen (the raw bytes keep them).
struct RipTerminalOptions {
    bool on = false;
    FileAnswerer answer;                // unset: the terminal holds every file (the door's stamp)
    std::vector<std::string> receiver;  // the receiving program and its arguments; empty: none
    std::string receiver_dir;           // where it runs and the files land
};

struct DoorOptions {
    std::string program = PARLOUR_BIN;
    std::vector<std::string> args;                         // after the program name
    std::string work_dir;                                  // empty: the test's own
    std::vector<std::pair<std::string, std::string>> env;  // added or replacing
    CallerLink caller = CallerLink::kSerial;
    int com_port = 1;       // n of PARLOUR_COMn
    int caller_handle = 5;  // the descriptor number of kSocketHandle and kDeviceHandle
    // With kSocketHandle, answer the door's telnet option requests as a client would.
    bool telnet_answers = true;
    // Answer each RIPscrip query "\x1b[!" once with rip_answer, as a terminal
    // that is not RIPscrip but wants to save the two-second wait would.
    bool answer_rip_query = true;
    // Send what the caller's terminal (libvterm) answers to the program's
    // device queries back to it, as a real terminal does: the cursor
    // position report for ESC[6n. Off for a terminal that answers nothing.
    bool answer_device_queries = true;
    std::string rip_answer = "ANSI-TERM-OK!!";
    int rip_answers = -1;  // how many queries get the answer; -1: all
    RipTerminalOptions rip;
    // The caller's terminal reads UTF-8 (the door's UTF8 or /U), not code page 437.
    bool utf8_terminal = false;
    int cols = 80;
    int rows = 25;
    // How long a program still running at destruction gets after SIGTERM.
    milliseconds kill_grace{5000};
};

struct ExitStatus {
    int code = -1;   // exit code, or -1 when a signal ended the program
    int signal = 0;  // the ending signal, or 0
    bool operator==(const ExitStatus&) const = default;
};
std::string Describe(const ExitStatus& status);
// For GoogleTest's failure messages.
void PrintTo(const ExitStatus& status, std::ostream* out);

// One connection as the test's terminal has seen it.
struct Terminal {
    Terminal(int cols, int rows) : screen(cols, rows) {}
    VtermScreen screen;
    std::string bytes;                    // everything received, raw, but for transfers
    bool ended = false;                   // the program side is closed and everything is read
    std::string transfer;                 // what the door sent while a receiving program listened
    int transfers = 0;                    // receiving programs that have ended
    std::vector<int> transfer_exits;      // their exit codes, in order (-1: a signal ended one)
    std::vector<FileQuestion> questions;  // file questions read, in order
};

enum class Side { kCaller, kConsole };

// Printable form of a byte string for failure messages (\x1b, \r, \n ...).
std::string Escaped(std::string_view bytes);

class DoorProcess {
public:
    explicit DoorProcess(DoorOptions options);
    ~DoorProcess();
    DoorProcess(const DoorProcess&) = delete;
    DoorProcess& operator=(const DoorProcess&) = delete;

    pid_t Pid() const { return pid_; }
    const DoorOptions& Options() const { return options_; }
    // The name the program was given for its caller (pty slave), or "".
    std::string CallerDevice() const;
    std::string ConsoleDevice() const { return console_pty_.SlaveName(); }
    // The line speed the caller's pty is set to now (termios), or nothing
    // when the caller is not on a pty.
    std::optional<unsigned> CallerSpeed() const;

    // Keys from the caller's terminal and from the sysop's keyboard.
    bool SendCaller(std::string_view bytes);
    bool SendConsole(std::string_view bytes);
    // The caller drops the line: the program's side reads EOF or EIO.
    void HangUp();

    void Terminate(int signal);
    // The exit status once the program has ended (and its output is read).
    std::optional<ExitStatus> WaitExit(milliseconds timeout = kWaitDefault);
    bool Running();

    // Runs the predicate under the lock until it holds or the timeout passes,
    // checking every few milliseconds. It must not call back into this object.
    using Predicate = std::function<bool(const Terminal& caller, const Terminal& console)>;
    bool WaitFor(const Predicate& predicate, milliseconds timeout = kWaitDefault);
    bool WaitText(Side side, std::string_view text, milliseconds timeout = kWaitDefault);
    bool WaitBytes(Side side, std::string_view bytes, milliseconds timeout = kWaitDefault);

    // Copies taken under the lock.
    ScreenCell Cell(Side side, int col, int row) const;
    std::string RowText(Side side, int row) const;
    std::optional<ScreenPos> Find(Side side, std::string_view text) const;
    ScreenPos Cursor(Side side) const;
    std::string ScreenText(Side side) const;
    std::string Bytes(Side side) const;
    // A place in a byte stream, to compare only what came after it.
    size_t Mark(Side side) const;
    std::string BytesSince(Side side, size_t mark) const;
    // What the test's terminal answered the program: on the caller's side the
    // RIPscrip answers and device reports it sent back, in order.
    std::string Replies(Side side) const;
    int RipQueries() const;                // "\x1b[!" seen from the program
    // With kSocketHandle: the telnet commands the program sent, whole.
    std::vector<std::string> TelnetCommands() const;
    std::vector<FileQuestion> Questions() const;  // file questions the RIPscrip terminal read

    // Both screens, the ends of both byte streams and the exit status, for a
    // failure message.
    std::string Dump() const;

private:
    void Start();
    void Pump();
    bool ReadSide(Side side);
    void QueueCallerAnswers(const Terminal& term);
    void AnswerTelnet();
    // The RIPscrip terminal: what came from the door, file questions,
    // transfers and what it has to say (under mutex_).
    void TakeCallerBytes(std::string_view chunk);
    void FindFileQuestions();
    void FeedScreen(std::string_view chunk);
    void EndRipCommand();
    void StartReceiver();
    void ServeReceiver();
    void FlushToCaller();
    void StopReceiver();
    bool ExitedNoReap();
    void Reap();
    void DrainAfterExit(milliseconds timeout);
    void Wake();
    Terminal& TerminalOf(Side side) { return side == Side::kCaller ? caller_term_ : console_term_; }
    const Terminal& TerminalOf(Side side) const {
        return side == Side::kCaller ? caller_term_ : console_term_;
    }

    DoorOptions options_;
    pid_t pid_ = -1;
    std::optional<ExitStatus> exit_;

    // The test's ends of the connections. io_mutex_ guards opening and closing
    // them and the pump's reads; write_mutex_ is held for a whole write, so
    // that a hang-up never closes a descriptor under a writer.
    mutable std::mutex io_mutex_;
    std::mutex write_mutex_;
    Pty console_pty_;
    std::unique_ptr<Pty> caller_pty_;
    int caller_socket_ = -1;  // with CallerLink::kStdio
    bool slaves_closed_ = false;
    int wake_[2] = {-1, -1};
    std::atomic<bool> stop_{false};

    // What was received; mutex_ guards it and changed_ tells of each change.
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    Terminal caller_term_;
    Terminal console_term_;
    size_t rip_scan_from_ = 0;
    int rip_queries_ = 0;
    int rip_answered_ = 0;
    size_t replies_seen_ = 0;     // of the caller screen's replies, under mutex_
    std::string answered_;        // every answer the caller's terminal sent, under mutex_
    TelnetDecoder telnet_;        // with kSocketHandle, under mutex_
    std::string telnet_answers_;  // not yet sent, under mutex_
    size_t question_scan_from_ = 0;
    std::map<std::string, int> asked_;
    std::string to_caller_;  // the terminal's answers and the receiver's bytes, not yet written
    // RIPscrip command lines kept out of the screen.
    enum class RipFilter { kText, kBang, kCommand, kEscape, kCsi };
    RipFilter rip_filter_ = RipFilter::kText;
    bool line_start_ = true;
    std::string rip_command_;  // the command line being read
    bool text_window_ = true;  // RIP_TEXT_WINDOW (0,0)-(0,0) hides text until another one
    // A transfer: the door's bytes go to the receiver until the batch ends.
    bool receiver_wanted_ = false;
    bool relay_to_receiver_ = false;
    size_t transfer_from_ = 0;  // where the batch being relayed begins in caller_term_.transfer
    size_t trigger_scan_from_ = 0;
    std::string to_receiver_;
    int receiver_fd_ = -1;  // the test's end of the receiver's line
    pid_t receiver_pid_ = -1;

    std::thread pump_;
};

}  // namespace support
