#include "tests/support/chat_node.h"

#include <gtest/gtest.h>

#include "platform/ascii.h"

namespace support {

std::string DoorSys(const CallerSpec& c) {
    std::vector<std::string> lines = {c.port,
                                      c.rate,
                                      "8",
                                      std::to_string(c.node),
                                      c.rate,
                                      "Y",
                                      "Y",
                                      "Y",
                                      "Y",
                                      c.name,
                                      "Springfield, IL",
                                      "555-123-4567",
                                      "555-765-4321",
                                      "SECRET",
                                      std::to_string(c.level),
                                      "42",
                                      "12/20/26",
                                      std::to_string(c.minutes * 60),
                                      std::to_string(c.minutes),
                                      c.graphics,
                                      "23",
                                      "Y",
                                      "1,2,3,4,5,6,7",
                                      "7",
                                      "12/31/99",
                                      "17",
                                      "Y",
                                      "0",
                                      "0",
                                      "0",
                                      "0",
                                      "01/01/80",
                                      "",
                                      "",
                                      "Sysop Name",
                                      "NEWBIE",
                                      "00:00",
                                      "Y",
                                      "N",
                                      "Y",
                                      "7",
                                      "0",
                                      "12/01/26",
                                      "12:00",
                                      "12:30",
                                      "32768",
                                      "12",
                                      "1",
                                      "2",
                                      "3",
                                      "",
                                      "0"};
    return DosLines(lines);
}

std::vector<std::string> ControlLines(const std::string& chatDir) {
    return {"Sysopfirst Norma",
            "SysopLast Vance",
            "BBSName Test Harbour BBS",
            ";MONO",
            "BBSTYPE DOORSYS",
            "SYSSEC 100",
            "LOCKBAUD ",
            "Status ON",
            "EXTRA " + chatDir};
}

void WriteDisplayFiles(const TempDir& doorDir) {
    // Each file ends with the text a test waits for: the door reads waiting
    // keys between the bytes of a text screen (Ctrl-S, Ctrl-C), so a key sent
    // once the text is seen must not find bytes still to come.
    doorDir.WriteFile("PAGE.ANS", "\x1b[2J\x1b[H\x1b[1;33mTITLE PAGE\x1b[0m\r\nPress ENTER to chat");
    doorDir.WriteFile("PAGE2.ANS", "\x1b[2J\x1b[H\x1b[1;36mGOODBYE PAGE");
    doorDir.WriteFile("noroom.clr", "\x1b[2J\x1b[HTHE ROOM IS FULL");
    doorDir.WriteFile("time.clr", "\x1b[2J\x1b[HYOUR TIME IS UP");
    doorDir.WriteFile("INCOMING.ANS", "\x1b[1;35mSOMEONE IS COMING IN\x1b[0m");
}

ChatNode::ChatNode(const TempDir& chatDir, CallerSpec caller, std::vector<std::string> extraControl,
                   DoorOptions options)
    : doorDir_(MakeDoorDir()), caller_(std::move(caller)) {
    std::vector<std::string> control = ControlLines(chatDir.PathWithSlash());
    control.insert(control.end(), extraControl.begin(), extraControl.end());
    WriteControlFile(doorDir_, control);
    WriteDisplayFiles(doorDir_);
    doorDir_.WriteFile("DROP/DOOR.SYS", DoorSys(caller_));
    options.work_dir = doorDir_.Path();
    if (options.args.empty())
        options.args = {"/N" + std::to_string(caller_.node), "/P" + doorDir_.PathOf("DROP")};
    door_ = std::make_unique<DoorProcess>(std::move(options));
}

std::string ChatNode::FirstName() const {
    std::string first = caller_.name.substr(0, caller_.name.find(' '));
    return platform::AsciiUpper(first);
}

bool ChatNode::EnterRoom() {
    if (!door_->WaitText(Side::kCaller, "Press ENTER to chat")) {
        ADD_FAILURE() << "no title page\n" << door_->Dump();
        return false;
    }
    door_->SendCaller("\r");
    // The own window's label sits on the frame row above the bottom window.
    if (!door_->WaitText(Side::kCaller, "[" + FirstName() + "]")) {
        ADD_FAILURE() << "no room frame\n" << door_->Dump();
        return false;
    }
    return true;
}

}  // namespace support
