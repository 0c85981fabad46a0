#include "door/io/drop/local_logon.h"

#include <string>

#include "door/io/door_state.h"
#include "door/io/drop/drop_lines.h"
#include "door/io/drop/name_split.h"
#include "door/io/keys.h"
#include "door/io/local_output.h"
#include "door/io/program_arguments.h"
#include "door/io/text_util.h"

namespace door {

namespace {

constexpr int kBoxInside = 35;

// A line typed at the local keyboard after the ">" prompt.
std::string AskLine() {
    LocalWrite(">");
    return InputLine(255);
}

}  // namespace

void LocalLogon() {
    Door.LocalMode = true;
    const auto& args = ProgramArguments();
    if (!args.empty()) {
        int32_t node = DecimalOr0(args.front());
        if (node > 0) Door.NodeNumber = Low8(node);
    }

    LocalMessageLine("");
    LocalMessageLine("\xDA" + std::string(kBoxInside, '\xC4') + "\xBF");
    LocalMessageLine("\xB3          Local Mode Logon         \xB3");
    LocalMessageLine("\xC0" + std::string(kBoxInside, '\xC4') + "\xD9");
    LocalMessageLine("");
    LocalMessageLine("Please enter your name below (or leave blank for " + Door.SysopFirst + " " +
                     Door.SysopLast + "):");
    std::string answer = AskLine();
    if (answer.empty()) {
        Door.FirstName = UpperCase(Door.SysopFirst);
        Door.LastName = UpperCase(Door.SysopLast);
    } else {
        NameSplit(answer, Door.FirstName, Door.LastName);
        if (Door.LastName.empty()) {
            LocalMessageLine("Please enter your last name:");
            Door.LastName = UpperCase(AskLine());
        }
    }
    Door.GraphicsMode = kAnsiGraphics;
    Door.TimeAllowed = 120;
    Door.SecurityLevel = 255;
}

}  // namespace door
