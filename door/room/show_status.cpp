#include "door/room/show_status.h"

#include "door/io/colour.h"
#include "door/io/local_output.h"
#include "door/io/output.h"
#include "platform/console.h"
#include "platform/screen.h"

namespace door {

void ShowStatus(std::string_view text) {
    GotoXY(3, 24);
    SetColor(kLightBlue, kBlack);
    SendText("[");
    SetColor(kWhite, kBlack);
    SendText(text);
    ClearToEol();
    GotoXY(static_cast<int>(text.size()) + 4, 24);
    SetColor(kLightBlue, kBlack);
    SendText("]");
}

void LocalNotice(std::string_view text) {
    platform::Screen& local = platform::LocalScreen();
    const int col = local.col, row = local.row;
    const uint8_t attr = local.attr;
    platform::ScreenGotoXY(local, 3, 24);
    local.attr = static_cast<uint8_t>(kWhite | kRed << 4);
    // Within the row: a longer text would wrap and scroll the room away.
    LocalWrite(text.substr(0, platform::kScreenCols - 3));
    platform::ScreenClearToEol(local);
    local.attr = attr;
    platform::ScreenGotoXY(local, col, row);
    platform::ConsoleEchoMessage(std::string(text));
}

}  // namespace door
