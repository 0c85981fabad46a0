// A strict YMODEM-G batch receiver, the far end of a transfer as a RIPscrip
// terminal plays it: it asks with 'G' at once (no pause before any request),
// takes block 0 with the name and size, the data blocks streamed without
// acknowledgements, acknowledges EOT and asks for the next file with 'G';
// the empty block 0 ends the batch. Nothing is retried: a block out of
// order or with a bad CRC-16 cancels the batch. It runs on its standard
// input and output and writes each file under the name the sender gave it,
// in its working directory.
//
// Exit status: 0 when the batch ended with the empty block 0, 2 when no
// block came within the wait, 3 for a bad block, 4 for a name it refuses.
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr unsigned char kSoh = 0x01, kStx = 0x02, kEot = 0x04, kAck = 0x06, kCan = 0x18;
// How long a data block may take to begin: long enough for a loaded
// machine, so that a lost block shows as a receiver that waited and gave up.
constexpr int kBlockWaitMs = 20000;
// A header is asked for again after this long, as a terminal retries, and
// given up after so many requests.
constexpr int kHeaderWaitMs = 5000;
constexpr int kHeaderRequests = 6;

void Put(unsigned char c) {
    while (::write(1, &c, 1) < 0) {
    }
}

// One byte within the wait, or -1.
int Get(int waitMs) {
    pollfd p{0, POLLIN, 0};
    if (::poll(&p, 1, waitMs) <= 0) return -1;
    unsigned char c;
    return ::read(0, &c, 1) == 1 ? c : -1;
}

bool GetAll(unsigned char* into, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        int c = Get(kBlockWaitMs);
        if (c < 0) return false;
        into[i] = static_cast<unsigned char>(c);
    }
    return true;
}

uint16_t Crc16(const unsigned char* data, size_t n) {
    uint16_t crc = 0;
    for (size_t i = 0; i < n; ++i) {
        crc = static_cast<uint16_t>(crc ^ (data[i] << 8));
        for (int b = 0; b < 8; ++b)
            crc = static_cast<uint16_t>((crc & 0x8000) ? (crc << 1) ^ 0x1021 : crc << 1);
    }
    return crc;
}

[[noreturn]] void Cancel(int status, const char* why) {
    Put(kCan);
    Put(kCan);
    std::fprintf(stderr, "ymodem_g_receive: %s\n", why);
    std::_Exit(status);
}

struct Block {
    int start = -1;  // SOH, STX or EOT; -1 when nothing came
    int number = 0;
    std::string data;
};

// The next block, the start byte found after whatever else came first;
// two CANs in a row are the sender giving up.
Block ReadBlock(int waitMs) {
    Block b;
    for (int last = -1;;) {
        int c = Get(waitMs);
        if (c < 0) return b;
        if (c == kEot) {
            b.start = c;
            return b;
        }
        if (c == kCan && last == kCan) Cancel(3, "cancelled by the sender");
        last = c;
        if (c == kSoh || c == kStx) {
            b.start = c;
            break;
        }
    }
    const size_t size = b.start == kSoh ? 128 : 1024;
    unsigned char head[2], body[1024 + 2];
    if (!GetAll(head, 2) || !GetAll(body, size + 2)) Cancel(2, "a block broke off");
    if ((head[0] ^ head[1]) != 0xff) Cancel(3, "a bad block number");
    if (Crc16(body, size) != ((body[size] << 8) | body[size + 1])) Cancel(3, "a bad CRC");
    b.number = head[0];
    b.data.assign(reinterpret_cast<char*>(body), size);
    return b;
}

bool PlainName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

}  // namespace

int main() {
    for (;;) {
        Block header;
        for (int request = 0; request < kHeaderRequests && header.start < 0; ++request) {
            Put('G');
            header = ReadBlock(kHeaderWaitMs);
        }
        if (header.start < 0) Cancel(2, "no header block");
        if (header.start == kEot || header.number != 0) Cancel(3, "not a header block");
        const std::string name = header.data.c_str();
        if (name.empty()) return 0;  // the empty block 0: the batch is over
        if (!PlainName(name)) Cancel(4, "a name with a path");
        const char* after = header.data.c_str() + name.size() + 1;
        long long size = -1;
        if (after < header.data.c_str() + header.data.size() && *after) size = std::atoll(after);
        int out = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (out < 0) Cancel(4, "the file cannot be written");
        Put('G');
        long long written = 0;
        for (int expect = 1;; expect = (expect + 1) & 0xff) {
            Block b = ReadBlock(kBlockWaitMs);
            if (b.start < 0) Cancel(2, "the data stopped");
            if (b.start == kEot) break;
            if (b.number != expect) Cancel(3, "a block out of order");
            size_t n = b.data.size();
            if (size >= 0 && written + static_cast<long long>(n) > size)
                n = static_cast<size_t>(size - written);
            if (n > 0 && ::write(out, b.data.data(), n) != static_cast<ssize_t>(n))
                Cancel(4, "a short write");
            written += static_cast<long long>(n);
        }
        ::close(out);
        Put(kAck);
    }
}
