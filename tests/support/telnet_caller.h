// A telnet client for a test: connects to a port on the loopback interface,
// agrees to the server's options, and reads what arrives into a terminal
// screen (code page 437), as a caller's telnet program would show it. Like
// the door tests' terminal, it answers each RIPscrip query with 14 bytes
// that are not RIPscrip, and its terminal answers the cursor position
// query, so the door need not wait the query out.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "tests/support/door_process.h"
#include "tests/support/telnet_decoder.h"
#include "tests/support/vterm_screen.h"

namespace support {

class TelnetCaller {
public:
    // Connects at once; Connected() tells whether it worked.
    explicit TelnetCaller(int port);
    ~TelnetCaller();
    TelnetCaller(const TelnetCaller&) = delete;
    TelnetCaller& operator=(const TelnetCaller&) = delete;

    bool Connected() const { return fd_ >= 0; }
    bool Send(std::string_view bytes);
    // Closes the connection, as hanging up the telnet program does.
    void HangUp();

    bool WaitText(std::string_view text, milliseconds timeout = kWaitDefault);
    // Waits until the server has closed the connection.
    bool WaitClosed(milliseconds timeout = kWaitDefault);
    std::string ScreenText() const;
    std::string Bytes() const;  // every byte received, telnet commands included
    std::string Data() const;   // the bytes for the screen
    std::string Dump() const;

private:
    void Pump();

    int fd_ = -1;
    int wake_[2] = {-1, -1};
    std::atomic<bool> stop_{false};
    std::mutex write_mutex_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    VtermScreen screen_;
    TelnetDecoder decoder_;
    std::string bytes_, data_;
    bool closed_ = false;
    size_t ripScan_ = 0;  // where the search for the next RIPscrip query goes on
    std::thread pump_;
};

}  // namespace support
