#include "door/io/drop/chain_txt.h"

#include "door/io/door_state.h"
#include "door/io/drop/drop_lines.h"
#include "door/io/drop/name_split.h"
#include "door/io/text_util.h"

namespace door {

namespace {

// Seconds written with or without a fraction ("  2700.00", "2700"): the
// whole part; 0 when the text is not such a number.
int32_t WholeSeconds(std::string_view line) {
    std::string text = TrimLeft(line);
    size_t dot = text.find('.');
    if (dot != std::string::npos) {
        for (size_t i = dot + 1; i < text.size(); ++i)
            if (text[i] < '0' || text[i] > '9') return 0;
        text.resize(dot);
    }
    return DecimalOr0(text);
}

// Minutes in the seconds, rounded down.
int32_t MinutesDown(int32_t seconds) {
    int32_t minutes = seconds / 60;
    if (seconds % 60 != 0 && seconds < 0) --minutes;
    return minutes;
}

}  // namespace

void ReadChainTxt() {
    DropLines file =
        OpenDropLines("Opening file \"Chain.txt\"", "CHAIN.TXT", "Error in opening \"Chain.txt\"");
    NameSplit(file.Line(2), Door.FirstName, Door.LastName);
    Door.SecurityLevel = Low16(DecimalOr0(file.Line(11)));
    Door.GraphicsMode = file.Line(14) == "0" ? kPlainText : kAnsiGraphics;
    Door.LocalMode = file.Line(15) == "0";
    Door.TimeAllowed = Low16(MinutesDown(WholeSeconds(file.Line(16))));
    Door.BaudRate = static_cast<uint32_t>(DecimalOr0(file.Line(20)));
    Door.ComPort = Low8(DecimalOr0(file.Line(21)));
    Door.BbsName = CutTo(file.Line(22), 70);
    NameSplit(file.Line(23), Door.SysopFirst, Door.SysopLast);
}

}  // namespace door
