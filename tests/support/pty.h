// A pseudo-terminal pair for a test: the program under test opens or inherits
// the slave, the test plays the terminal on the master. The slave starts in
// raw mode (as a modem line is) with an 80 x 25 window.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace support {

enum class ReadStatus {
    kData,     // bytes were appended
    kEmpty,    // nothing waiting now
    kNoSlave,  // no slave is open (EIO): the other side has closed
    kClosed,   // the master itself is closed
};

class Pty {
public:
    explicit Pty(int cols = 80, int rows = 25);
    ~Pty();
    Pty(const Pty&) = delete;
    Pty& operator=(const Pty&) = delete;

    int MasterFd() const { return master_; }
    int SlaveFd() const { return slave_; }
    const std::string& SlaveName() const { return slave_name_; }
    bool IsOpen() const { return master_ >= 0; }

    // Writes all bytes to the master, waiting while the slave's input is full.
    bool Write(std::string_view bytes, std::chrono::milliseconds timeout = std::chrono::seconds(20));
    // Appends whatever is waiting on the master without blocking.
    ReadStatus Read(std::string& out);

    // Drops this side's hold on the slave (the program keeps its own).
    void CloseSlave();
    // Closes the master: the terminal hangs up, the slave reads EOF or EIO.
    void Close();

private:
    int master_ = -1;
    int slave_ = -1;
    std::string slave_name_;
};

// Writes all bytes to a descriptor (pty master, socket or pipe); false on error
// or when the other side takes nothing for the whole timeout.
bool WriteAll(int fd, std::string_view bytes, std::chrono::milliseconds timeout);

}  // namespace support
