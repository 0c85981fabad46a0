#include "door/io/drop/pcboard_sys.h"

#include <array>
#include <cmath>

#include "door/io/door_state.h"
#include "door/io/drop/drop_lines.h"
#include "door/io/drop/name_split.h"
#include "door/io/drop/drop_record.h"
#include "door/io/drop/mbf.h"
#include "door/io/text_util.h"

namespace door {

namespace {

// Nearest whole number, an exact half going to the even neighbour.
double RoundHalfEven(double value) {
    double down = std::floor(value);
    double rest = value - down;
    if (rest > 0.5) return down + 1;
    if (rest < 0.5) return down;
    return std::fmod(down, 2.0) == 0.0 ? down : down + 1;
}

double MbfAt(const DropRecord& record, size_t offset) {
    std::array<uint8_t, 4> bytes{record.Byte(offset), record.Byte(offset + 1), record.Byte(offset + 2),
                                 record.Byte(offset + 3)};
    return MbfToDouble(bytes.data());
}

// Minutes from the three time values (seconds) at 72, 76 and 80.
int16_t Pcboard12Minutes(const DropRecord& record) {
    double seconds =
        std::trunc(MbfAt(record, 76)) + std::trunc(MbfAt(record, 80)) - std::trunc(MbfAt(record, 72));
    double minutes = RoundHalfEven(seconds / 60);
    if (minutes >= 256) return 255;
    // Below the field's range there are no low bits to keep.
    if (minutes < -32768) return -32768;
    return static_cast<int16_t>(minutes);
}

uint32_t Pcboard12Rate(char first, char second) {
    if (first == '1' && second == '2') return 1200;
    if (first == '1' && second == '9') return 19200;
    if (first == '2') return 2400;
    if (first == '4') return 4800;
    if (first == '9') return 9600;
    return 300;
}

}  // namespace

void ReadPcboard14(bool ripFlag) {
    DropRecord record = OpenDropRecord("PCBoard.Sys", "... Unable to open pcboard.sys file...");
    Door.GraphicsMode = record.Text(11, 1) == "Y" ? kAnsiGraphics : kPlainText;
    Door.BaudRate = static_cast<uint32_t>(DecimalOr0(TrimRight(record.Text(13, 5))));
    if (record.Text(18, 5) == "Local") Door.BaudRate = 0;
    Door.FirstName = TrimRight(record.Text(25, 15));
    std::string fullName = record.Text(84, 25);
    size_t blank = fullName.find(' ');
    Door.LastName = blank == std::string::npos ? std::string() : TrimRight(fullName.substr(blank + 1));
    Door.TimeAllowed = record.Int16(109);
    Door.ComPort = Low8(DecimalOr0(record.Text(125, 1)));
    if (ripFlag && (record.Byte(127) & 0x02) != 0) Door.GraphicsMode = kRipGraphics;
    if (Door.BaudRate == 0) Door.ComPort = 0;
    Door.LocalMode = Door.BaudRate == 0 || Door.ComPort == 0;
    Door.SecurityLevel = 50;
}

void ReadPcboard12() {
    Door.SecurityLevel = 0;
    Door.LocalMode = false;
    DropRecord record = OpenDropRecord("PCBOARD.SYS", "Can't read system file PCBOARD.SYS");
    char first = static_cast<char>(record.Byte(10));
    Door.BaudRate = Pcboard12Rate(first, static_cast<char>(record.Byte(11)));
    if (first == 'L') Door.LocalMode = true;
    // The name field is padded with blanks or zero bytes.
    std::string name = record.Text(14, 25);
    for (char& c : name)
        if (c == '\0') c = ' ';
    NameSplit(name, Door.FirstName, Door.LastName);
    Door.GraphicsMode = record.Byte(57) == '0' ? kPlainText : kAnsiGraphics;
    Door.TimeAllowed = Pcboard12Minutes(record);
}

}  // namespace door
