#include "door/room/show_status.h"

#include "door/io/colour.h"
#include "door/io/output.h"
#include "door/room/room_main.h"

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

}  // namespace door
