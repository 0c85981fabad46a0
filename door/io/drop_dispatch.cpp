// The drop-file dispatcher: BbsType picks the reader, then the fields every
// reader leaves are put in order (names, node, terminal, time cap).
#include <array>

#include "door/io/door_state.h"
#include "door/io/drop_file.h"
#include "door/io/drop/door32_sys.h"
#include "door/io/drop_reader.h"
#include "door/io/text_util.h"

namespace door {

namespace {

struct DropReader {
    int code;
    void (*read)();
};

// BbsType codes and their readers; code 2 and codes above 15 read nothing.
constexpr std::array<DropReader, 14> kReaders{{
    {1, LocalLogon},
    {3, ReadDorinfo},
    {4, ReadPcboard12},
    {5, ReadChainTxt},
    {6, [] { ReadPcboard14(true); }},
    {7, ReadDorinfo},
    {8, ReadInfoBbs},
    {9, ReadCallinfoBbs},
    {10, [] { ReadPcboard14(false); }},
    {11, ReadDoorSys},
    {12, ReadSfdoorsDat},
    {13, ReadJumperDat},
    {14, ReadTribbsSys},
    {15, ReadDoor32Sys},
}};

}  // namespace

void NameSplit(std::string_view fullName, std::string& first, std::string& last) {
    size_t blank = fullName.find(' ');
    first = fullName.substr(0, blank);
    last.clear();
    if (blank != std::string_view::npos) {
        for (char c : fullName.substr(blank + 1))
            if (c != ' ') last += c;
    }
    first = CutTo(UpperCase(first), 30);
    last = CutTo(UpperCase(last), 30);
}

void ReadDropFile() {
    Door.BaudRate = 0;
    for (const DropReader& reader : kReaders) {
        if (reader.code == Door.BbsType) {
            reader.read();
            break;
        }
    }
    Door.FirstName = CutTo(UpperCase(Door.FirstName), 30);
    Door.LastName = CutTo(UpperCase(Door.LastName), 30);
    if (Door.NodeNumber == 0) Door.NodeNumber = 1;
    Door.AnsiCapable = Door.GraphicsMode >= 3;
    if (Door.TimeAllowed >= 0 && Door.TimeAllowed > Door.MaxTime) Door.TimeAllowed = Door.MaxTime;
}

}  // namespace door
